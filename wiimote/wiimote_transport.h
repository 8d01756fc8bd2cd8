// What the Wii remote driver needs from the platform: the remotes among the HID devices, one
// opened remote's reads and writes, its threads' priority, a millisecond clock with sleeps, and a
// log. The program uses the Win32 HID stack (hid_transport_win32.h); the tests use a simulated
// remote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wiimote/output_reports.h"

// A Wii remote among the HID devices.
inline constexpr std::uint16_t kWiimoteVendor = 0x057E;
inline constexpr std::uint16_t kWiimoteProduct = 0x0306;
constexpr bool IsWiimote(std::uint16_t vendor, std::uint16_t product) {
  return vendor == kWiimoteVendor && product == kWiimoteProduct;
}

// Takes whole lines, each with the driver's prefix.
using WiimoteLog = std::function<void(std::string_view line)>;

enum class ReadOutcome { Report, TimedOut, Failed };
enum class HidWriteOutcome { Sent, Busy, NotSupported, Failed };

// One opened remote. Read is called by one thread at a time; writes may come from several
// threads at once; Close from any thread.
class WiimoteDevice {
 public:
  virtual ~WiimoteDevice() = default;

  // Waits at most `timeoutMs` for the next input report and copies at most `buffer.size()` bytes
  // of it, setting `size`. After Close it returns at once (with any outcome).
  virtual ReadOutcome Read(std::span<std::uint8_t> buffer, std::size_t& size,
                           std::uint32_t timeoutMs) = 0;

  // Sends through the device file without waiting for the remote; 0 on success, else the
  // system's error code.
  virtual std::uint32_t WriteFile(const OutputReport& report) = 0;

  // Sends as a HID output report (for Bluetooth stacks that refuse file writes).
  virtual HidWriteOutcome SetOutputReport(const OutputReport& report) = 0;

  // Ends the device's I/O: a waiting Read returns, later writes fail. Idempotent.
  virtual void Close() = 0;
};

class WiimoteTransport {
 public:
  virtual ~WiimoteTransport() = default;

  // Whether SetOutputReport can work at all on this system.
  virtual bool SupportsHidWrites() const = 0;

  // The paths of the HID devices that are Wii remotes, in the system's order; nullopt when the
  // devices cannot be listed at all.
  virtual std::optional<std::vector<std::string>> FindRemotes(const WiimoteLog& log) = 0;

  struct Opened {
    std::unique_ptr<WiimoteDevice> device;  // null when opening failed
    std::uint32_t error = 0;                // the system's error code then
  };
  virtual Opened Open(const std::string& path) = 0;

  // Called by each of the driver's threads as it starts, on that thread: the remote's reports
  // are read and written at the highest priority the system gives the program's threads, so
  // that a busy user interface never holds them up.
  virtual void RaiseThreadPriority() = 0;
};

// The driver's clock: the waits of the remote's set-up sequence and the status interval.
class WiimoteClock {
 public:
  virtual ~WiimoteClock() = default;
  virtual std::uint32_t NowMs() = 0;  // wraps
  virtual void SleepMs(std::uint32_t milliseconds) = 0;
};
