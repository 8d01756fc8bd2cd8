// The Wii remote's transport on Windows: remotes found among the HID device interfaces through
// SetupAPI, opened for overlapped file I/O, written with WriteFile or HidD_SetOutputReport; the
// multimedia timer as the driver's clock; the debugger output as its log.
#pragma once

#include "wiimote/wiimote_transport.h"

class HidWiimoteTransport final : public WiimoteTransport {
 public:
  bool SupportsHidWrites() const override { return true; }  // HID writes exist since Windows XP
  std::optional<std::vector<std::string>> FindRemotes(const WiimoteLog& log) override;
  Opened Open(const std::string& path) override;
  void RaiseThreadPriority() override;
};

// Asks for 1 ms timer resolution for its life, so that the set-up waits are as long as meant.
class MultimediaClock final : public WiimoteClock {
 public:
  MultimediaClock();
  ~MultimediaClock() override;
  MultimediaClock(const MultimediaClock&) = delete;
  MultimediaClock& operator=(const MultimediaClock&) = delete;

  std::uint32_t NowMs() override;
  void SleepMs(std::uint32_t milliseconds) override;
};

// Writes a line to the debugger output.
void DebuggerLog(std::string_view line);
