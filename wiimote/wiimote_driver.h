// The Wii remote driver: finds and opens the first remote, sends its output reports, and runs the
// read thread that parses input reports into a state the application takes with RefreshState.
// It borrows the transport, clock and log for its whole life; it owns the opened device, its read
// thread and (when output goes through HID output reports) its write thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "wiimote/output_reports.h"
#include "wiimote/wiimote_state.h"
#include "wiimote/wiimote_transport.h"

class WiimoteDriver {
 public:
  WiimoteDriver(WiimoteTransport& transport, WiimoteClock& clock, WiimoteLog log);
  ~WiimoteDriver();
  WiimoteDriver(const WiimoteDriver&) = delete;
  WiimoteDriver& operator=(const WiimoteDriver&) = delete;

  // The first remote that answers a status request; false when none does.
  bool Connect();
  // Never waits on the remote longer than the read's 500 ms.
  void Disconnect();
  void Reset();

  // These five need a connected remote (false or nothing without one).
  bool SetReportType(std::uint8_t mode);
  bool SetLEDs(std::uint8_t leds);
  void StopRumble();
  bool MuteSpeaker();
  bool DisableSpeaker();

  void EnableIR(int infraredMode);
  void DisableIR();
  bool RequestStatus();
  bool ReadMemory(std::uint32_t address, std::uint16_t size);
  bool WriteMemory(std::uint32_t address, std::span<const std::uint8_t> data);

  // The single path of all output.
  bool WriteReport(const OutputReport& report);

  // Copies the read thread's state into publicState(); returns the WiimoteChange bits since the
  // last call, 0 (and publicState() untouched) when nothing changed.
  std::uint32_t RefreshState();
  // The application's copy; belongs to the thread that calls RefreshState.
  const WiimoteState& publicState() const { return publicState_; }
  WiimoteState& publicState() { return publicState_; }

  bool connected() const { return statusReceived_; }

  // Remotes connected by all drivers of the process.
  static int connectedCount() { return connectedCount_; }

 private:
  void DebugLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool TryOpened(std::unique_ptr<WiimoteDevice> device);
  bool WaitForStatus();
  void ClearStates();
  void CloseDevice();
  void JoinThreads();
  void ReadLoop(WiimoteDevice& device);
  // Reads and parses reports until the device is closed (false) or the remote is lost (true).
  bool ReadUntilClosedOrLost(WiimoteDevice& device);
  void WriteLoop(WiimoteDevice& device);
  void OnConnectionLost();
  void Parse(std::span<const std::uint8_t> report);

  WiimoteTransport& transport_;
  WiimoteClock& clock_;
  WiimoteLog log_;

  WiimoteState publicState_;
  std::unique_ptr<WiimoteDevice> device_;  // kept until both threads have ended
  std::atomic<bool> deviceOpen_{false};
  std::thread readThread_;
  std::atomic<bool> useHidWrite_{false};
  std::atomic<bool> statusReceived_{false};
  std::atomic<bool> connectionLost_{false};
  std::atomic<int> reportType_{0x30};
  std::atomic<bool> rumble_{false};  // read by every output report, from any thread

  std::mutex stateLock_;  // guards internalState_ and changedFlags_
  WiimoteState internalState_;
  std::uint32_t changedFlags_ = 0;
  std::atomic<std::uint32_t> nextStatusTime_{0};

  std::mutex queueLock_;  // guards writeQueue_ and writeThread_
  std::condition_variable queueFilled_;
  std::deque<OutputReport> writeQueue_;
  std::thread writeThread_;

  static std::atomic<int> connectedCount_;
};
