/*
 * Runs one remote over a WiimoteTransport. Connect tries each found device until one answers a
 * status request. A read thread then parses incoming reports into internalState_ under stateLock_
 * and sends the follow-up requests, and RefreshState copies that state to publicState_ together
 * with the gathered change bits. Output reports go straight to the device file or, when that
 * brought no answer at connection, through a queue drained by a write thread. statusReceived_
 * marks a remote that has answered; CloseDevice clears it and keeps connectedCount_ in step,
 * whichever of Disconnect or a lost connection comes first.
 */
#include "wiimote/wiimote_driver.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "wiimote/input_reports.h"

namespace {

// The read timeout bounds how long the read thread takes to notice a close. While connected,
// status is requested every second, and WaitForStatus polls every 5 ms for at most 500 ms, about
// 100 sleeps.
constexpr std::uint32_t kReadWaitMs = 500;
constexpr std::uint32_t kStatusIntervalMs = 1000;
constexpr std::uint32_t kStatusPollMs = 5;
constexpr std::uint32_t kStatusWaitMs = 500;

constexpr std::uint32_t kAccelerometerCalibrationAddress = 0x0016;
constexpr std::uint32_t kExtensionInitAddress = 0x04A40040;
constexpr std::uint32_t kExtensionIdAddress = 0x04A400FE;
constexpr std::uint32_t kExtensionCalibrationAddress = 0x04A40020;
constexpr std::uint32_t kInfraredEnableAddress = 0x04B00030;
constexpr std::uint32_t kInfraredSensitivity1Address = 0x04B00000;
constexpr std::uint32_t kInfraredSensitivity2Address = 0x04B0001A;
constexpr std::uint32_t kInfraredModeAddress = 0x04B00033;

constexpr std::array<std::uint8_t, 9> kSensitivityBlock1{0x00, 0x00, 0x00, 0x00, 0x00,
                                                         0x00, 0x90, 0x00, 0xC0};
constexpr std::array<std::uint8_t, 2> kSensitivityBlock2{0x40, 0x00};

// Whether the wrapping millisecond clock `now` has passed `deadline`.
bool IsPast(std::uint32_t now, std::uint32_t deadline) {
  // The signed difference survives wraparound: now 0x00000005 against deadline 0xFFFFFFFA gives
  // 11, positive, so the deadline counts as passed though now is numerically smaller.
  return static_cast<std::int32_t>(now - deadline) > 0;
}

}  // namespace

// Shared by all drivers; raised in TryOpened, lowered in CloseDevice only when statusReceived_ was
// still set.
std::atomic<int> WiimoteDriver::connectedCount_{0};

WiimoteDriver::WiimoteDriver(WiimoteTransport& transport, WiimoteClock& clock, WiimoteLog log)
    : transport_(transport), clock_(clock), log_(std::move(log)) {
  DebugLog(transport_.SupportsHidWrites() ? "WiimoteDriver : OS supports HID writes.\n"
                                          : "WiimoteDriver : OS doesn't support HID writes.\n");
}

WiimoteDriver::~WiimoteDriver() {
  // JoinThreads runs even when Disconnect returned early for want of a device.
  Disconnect();
  JoinThreads();
}

void WiimoteDriver::DebugLog(const char* format, ...) {
  // A buffer per call: the driver's threads log at the same time.
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts longer lines to 255 characters and always terminates the buffer.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (log_) log_(line);
}

// [SECTION] Connecting

bool WiimoteDriver::Connect() {
  DebugLog("WiimoteDriver : Connecting first available Wiimote:\n");
  // The previous remote's threads and device are released before TryOpened reuses these members.
  if (device_) Disconnect();

  const std::optional<std::vector<std::string>> remotes = transport_.FindRemotes(log_);
  if (!remotes) {
    DebugLog("WiimoteDriver : * couldn't get device info *\n");
    return false;
  }
  unsigned count = 0;
  for (const std::string& path : *remotes) {
    DebugLog("WiimoteDriver : .. opening Wiimote %u:\n", ++count);
    WiimoteTransport::Opened opened = transport_.Open(path);
    if (!opened.device) {
      DebugLog("WiimoteDriver : .... failed with err %x\n", opened.error);
      continue;
    }
    // The first remote that answers is kept; one that fails has already been disconnected or
    // released inside TryOpened.
    if (TryOpened(std::move(opened.device))) break;
  }

  // Only a status report from a remote TryOpened kept leaves this set, so an empty list also ends
  // here as a failure.
  if (statusReceived_) {
    DebugLog("WiimoteDriver : .. Connected!\n");
    return true;
  }
  DebugLog("WiimoteDriver : .. connection failed.\n");
  return false;
}

// Starts reading an opened remote and asks for its status, first through the device file, then
// through HID output reports. Keeps the device when the remote answers.
bool WiimoteDriver::TryOpened(std::unique_ptr<WiimoteDevice> device) {
  device_ = std::move(device);
  // Stale state and change bits from an earlier remote go before the read thread starts writing
  // into them.
  ClearStates();
  connectionLost_ = false;
  // Must be true before the thread starts, or ReadUntilClosedOrLost would return false after its
  // first read.
  deviceOpen_ = true;
  nextStatusTime_ = clock_.NowMs() + kStatusIntervalMs;
  try {
    readThread_ = std::thread(&WiimoteDriver::ReadLoop, this, std::ref(*device_));
  } catch (const std::system_error&) {
    DebugLog("WiimoteDriver : * couldn't create read thread! *\n");
    CloseDevice();
    device_.reset();
    return false;
  }

  useHidWrite_ = false;
  RequestStatus();
  bool answered = WaitForStatus();
  DebugLog("WiimoteDriver : .. WriteFile() %s.\n", answered ? "succeeded" : "failed");
  if (!answered && transport_.SupportsHidWrites()) {
    useHidWrite_ = true;
    RequestStatus();
    answered = WaitForStatus();
    DebugLog("WiimoteDriver : .. HID write %s.\n", answered ? "succeeded" : "failed");
  }

  if (!answered) {
    DebugLog("WiimoteDriver : * output failed - wiimote is not connected (or confused). *\n");
    // Reset is skipped here since statusReceived_ is false; the read thread and any write thread
    // are joined.
    Disconnect();
    return false;
  }
  ++connectedCount_;
  // Reset needs the statusReceived_ the answer just set; then the accelerometer calibration is
  // requested and RefreshState publishes what has arrived so far.
  Reset();
  ReadMemory(kAccelerometerCalibrationAddress, 7);
  RefreshState();
  // Restarted after Reset's sleeps, so the first periodic request comes a second after connecting.
  nextStatusTime_ = clock_.NowMs() + kStatusIntervalMs;
  return true;
}

bool WiimoteDriver::WaitForStatus() {
  // The read thread's Parse sets statusReceived_, which ends the loop early.
  for (std::uint32_t waited = 0; !statusReceived_ && waited < kStatusWaitMs;
       waited += kStatusPollMs) {
    clock_.SleepMs(kStatusPollMs);
  }
  return statusReceived_;
}

void WiimoteDriver::ClearStates() {
  // publicState_ is cleared outside the lock; only internalState_ and changedFlags_ are shared
  // with the read thread.
  ClearKeepingDeadZones(publicState_);
  std::lock_guard lock(stateLock_);
  ClearKeepingDeadZones(internalState_);
  changedFlags_ = 0;
}

// [SECTION] Disconnecting

void WiimoteDriver::Disconnect() {
  if (!device_) return;
  DebugLog("WiimoteDriver : Disconnect().\n");
  // A remote that still answers is left switched off.
  if (statusReceived_ && !connectionLost_) Reset();
  // Closing first lets a blocked read return and the write loop see deviceOpen_ false; device_ is
  // released only after both threads have stopped using it.
  CloseDevice();
  JoinThreads();
  device_.reset();
  ClearStates();
}

// Shared by Disconnect and the read thread after a lost connection: whichever comes first
// counts the remote out.
void WiimoteDriver::CloseDevice() {
  // Cleared before closing so both loops stop at their next check.
  deviceOpen_ = false;
  device_->Close();
  if (statusReceived_.exchange(false)) --connectedCount_;
  // Wakes a write thread waiting on the queue so it sees deviceOpen_ false.
  queueFilled_.notify_all();
}

void WiimoteDriver::JoinThreads() {
  // After a lost connection the read thread has closed the device itself; it may still be on its
  // way out, and joins here bounded by its own end.
  if (readThread_.joinable() && readThread_.get_id() != std::this_thread::get_id()) {
    readThread_.join();
  }
  // The write thread is taken out under queueLock_, the lock WriteReport holds while it checks and
  // starts it, and joined outside it, since WriteLoop takes that lock itself. Reports not yet sent
  // are dropped.
  std::thread writer;
  {
    std::lock_guard lock(queueLock_);
    writer = std::move(writeThread_);
    writeQueue_.clear();
  }
  if (writer.joinable()) writer.join();
}

void WiimoteDriver::Reset() {
  DebugLog("WiimoteDriver : Resetting wiimote.\n");
  // Mode and camera are switched only for a remote that answered; the calls below check
  // statusReceived_ themselves.
  if (statusReceived_) {
    // Stored so a later kRestoreReportType follow-up sends 0x30 rather than the old mode.
    reportType_ = 0x30;
    DisableIR();
    WriteReport(ReportModeReport(0x30, rumble_));
    clock_.SleepMs(5);
  }
  StopRumble();
  SetLEDs(0);
  MuteSpeaker();
  DisableSpeaker();
  clock_.SleepMs(100);
}

// [SECTION] Output requests

bool WiimoteDriver::SetReportType(std::uint8_t mode) {
  if (!statusReceived_) return false;
  reportType_ = mode;
  // Modes 0x33 and 0x37 switch the camera on in extended and basic format; any other mode switches
  // it off before the mode report goes out.
  if (mode == 0x33) {
    EnableIR(kInfraredExtended);
  } else if (mode == 0x37) {
    EnableIR(kInfraredBasic);
  } else {
    DisableIR();
  }
  const bool sent = WriteReport(ReportModeReport(mode, rumble_));
  clock_.SleepMs(5);
  return sent;
}

bool WiimoteDriver::SetLEDs(std::uint8_t leds) {
  if (!statusReceived_) return false;
  // Only four LEDs: leds 0x13 keeps 0x03.
  const auto bits = static_cast<std::uint8_t>(leds & 0x0F);
  const bool sent = WriteReport(LedsReport(bits, rumble_));
  std::lock_guard lock(stateLock_);
  internalState_.status.leds = bits;
  return sent;
}

void WiimoteDriver::EnableIR(int infraredMode) {
  {
    std::lock_guard lock(stateLock_);
    // Under stateLock_, since the read thread parses into internalState_ at the same time.
    internalState_.infrared.mode = infraredMode;
  }
  WriteReport(InfraredClockReport(true, rumble_));
  WriteReport(InfraredCameraReport(true, rumble_));
  const std::uint8_t enable = 0x08;
  // Each WriteMemory is one report, so every block here must fit kMostBytesPerWrite (1, 9, 2 and 1
  // bytes).
  WriteMemory(kInfraredEnableAddress, {&enable, 1});
  clock_.SleepMs(25);
  WriteMemory(kInfraredSensitivity1Address, kSensitivityBlock1);
  WriteMemory(kInfraredSensitivity2Address, kSensitivityBlock2);
  const auto mode = static_cast<std::uint8_t>(infraredMode);
  WriteMemory(kInfraredModeAddress, {&mode, 1});
}

void WiimoteDriver::DisableIR() {
  {
    std::lock_guard lock(stateLock_);
    internalState_.infrared.mode = kInfraredOff;
  }
  WriteReport(InfraredClockReport(false, rumble_));
  WriteReport(InfraredCameraReport(false, rumble_));
}

bool WiimoteDriver::RequestStatus() {
  if (!deviceOpen_) return false;
  return WriteReport(StatusRequestReport(rumble_));
}

bool WiimoteDriver::ReadMemory(std::uint32_t address, std::uint16_t size) {
  return WriteReport(ReadMemoryReport(address, size, rumble_));
}

bool WiimoteDriver::WriteMemory(std::uint32_t address, std::span<const std::uint8_t> data) {
  return WriteReport(WriteMemoryReport(address, data, rumble_));
}

void WiimoteDriver::StopRumble() {
  // The exchange lets the rest run only when rumble was on. It also clears the flag before the
  // status request, so that report goes out with bit 0 clear.
  if (!statusReceived_ || !rumble_.exchange(false)) return;
  {
    std::lock_guard lock(stateLock_);
    internalState_.status.rumble = false;
  }
  RequestStatus();  // any report carries the rumble bit; this one asks for nothing else
}

bool WiimoteDriver::MuteSpeaker() {
  if (!statusReceived_) return false;
  {
    std::lock_guard lock(stateLock_);
    // Already muted: nothing is sent, and it counts as success.
    if (internalState_.status.speakerMuted) return true;
  }
  DebugLog("WiimoteDriver : muting speaker.\n");
  if (!WriteReport(SpeakerMuteReport(rumble_))) return false;
  std::lock_guard lock(stateLock_);
  internalState_.status.speakerMuted = true;
  return true;
}

bool WiimoteDriver::DisableSpeaker() {
  if (!statusReceived_) return false;
  {
    std::lock_guard lock(stateLock_);
    if (!internalState_.status.speakerEnabled) return true;
  }
  DebugLog("WiimoteDriver : disabling speaker.\n");
  if (!WriteReport(SpeakerOffReport(rumble_))) return false;
  {
    std::lock_guard lock(stateLock_);
    internalState_.status.speakerPlaying = 0;
  }
  // Returns at once when already muted; its result does not change this method's return.
  MuteSpeaker();
  std::lock_guard lock(stateLock_);
  internalState_.status.speakerEnabled = false;
  return true;
}

// [SECTION] Writing

bool WiimoteDriver::WriteReport(const OutputReport& report) {
  if (!deviceOpen_) return false;
  if (!useHidWrite_) {
    const std::uint32_t error = device_->WriteFile(report);
    if (error == 0) return true;
    DebugLog("WiimoteDriver : WriteFile failed, err: %u!\n", error);
    // Only after the remote has answered; the read thread sees the flag on its next pass and
    // closes the device.
    if (statusReceived_) connectionLost_ = true;
    return false;
  }
  {
    std::lock_guard lock(queueLock_);
    // Started on the first HID write, under queueLock_, so two callers cannot both start one.
    if (!writeThread_.joinable()) {
      try {
        writeThread_ = std::thread(&WiimoteDriver::WriteLoop, this, std::ref(*device_));
      } catch (const std::system_error&) {
        DebugLog("WiimoteDriver : * couldn't create HID write thread! *\n");
        return false;
      }
    }
    // True from here means queued, not yet taken by the remote.
    writeQueue_.push_back(report);
  }
  queueFilled_.notify_one();
  return true;
}

void WiimoteDriver::WriteLoop(WiimoteDevice& device) {
  using std::chrono::milliseconds;
  transport_.RaiseThreadPriority();
  DebugLog("WiimoteDriver : (starting HID write thread)\n");
  while (deviceOpen_) {
    OutputReport report;
    {
      std::unique_lock lock(queueLock_);
      // The 1 ms bound also catches a close that slipped in before the wait began.
      queueFilled_.wait_for(lock, milliseconds(1),
                            [&] { return !writeQueue_.empty() || !deviceOpen_; });
      // A timeout with an empty queue loops back to recheck deviceOpen_.
      if (writeQueue_.empty()) continue;
      report = writeQueue_.front();  // stays queued until the remote took it
    }
    const HidWriteOutcome outcome = device.SetOutputReport(report);
    if (outcome == HidWriteOutcome::NotSupported) {
      DebugLog("WiimoteDriver : * BT Stack doesn't suport HID writes! *\n");
    }
    // A report the stack cannot send is dropped like a sent one, so the queue cannot stall on it.
    if (outcome == HidWriteOutcome::Sent || outcome == HidWriteOutcome::NotSupported) {
      std::lock_guard lock(queueLock_);
      // JoinThreads may have cleared the queue while the write was in progress.
      if (!writeQueue_.empty()) writeQueue_.pop_front();
      continue;
    }
    // Any other outcome leaves the report at the front to be sent again; a failure after the
    // remote answered also marks the connection lost.
    if (outcome == HidWriteOutcome::Failed && statusReceived_) connectionLost_ = true;
    std::this_thread::sleep_for(milliseconds(1));  // busy: try again shortly
  }
  DebugLog("WiimoteDriver : ending HID write thread\n");
}

// [SECTION] Reading

void WiimoteDriver::ReadLoop(WiimoteDevice& device) {
  transport_.RaiseThreadPriority();
  // True only for a lost connection; a close by Disconnect returns false and needs no cleanup
  // here.
  if (ReadUntilClosedOrLost(device)) {
    DebugLog("WiimoteDriver : read thread: connection to wiimote was lost\n");
    OnConnectionLost();
  }
  DebugLog("WiimoteDriver : (ending read thread)\n");
}

bool WiimoteDriver::ReadUntilClosedOrLost(WiimoteDevice& device) {
  std::array<std::uint8_t, kInputReportSize> buffer{};
  for (;;) {
    std::size_t size = 0;
    const ReadOutcome outcome = device.Read(buffer, size, kReadWaitMs);
    // Each read returns within kReadWaitMs, so a close is seen within about half a second.
    if (!deviceOpen_) return false;
    if (connectionLost_) return true;
    const std::uint32_t now = clock_.NowMs();
    // The periodic request doubles as a liveness check: if its write fails, the connection is
    // marked lost.
    if (statusReceived_ && IsPast(now, nextStatusTime_)) {
      RequestStatus();
      nextStatusTime_ = now + kStatusIntervalMs;
    }
    if (outcome == ReadOutcome::TimedOut) continue;
    if (outcome == ReadOutcome::Failed) {
      connectionLost_ = true;
      return true;
    }
    // A size beyond the buffer is cut to its 22 bytes before parsing.
    Parse(std::span<const std::uint8_t>(buffer).first(std::min(size, buffer.size())));
  }
}

// The read thread's share of a disconnect: it cannot wait for itself, so Disconnect (or the next
// Connect, or the destructor) joins it and releases the device later.
void WiimoteDriver::OnConnectionLost() {
  DebugLog("WiimoteDriver : Disconnect().\n");
  CloseDevice();
  std::lock_guard lock(stateLock_);
  ClearKeepingDeadZones(internalState_);
  // Assigned, not ORed, so the caller's next RefreshState gets kConnectionLost alone, with the
  // cleared state.
  changedFlags_ = kConnectionLost;
}

void WiimoteDriver::Parse(std::span<const std::uint8_t> report) {
  ReportOutcome outcome;
  {
    // Parsing under the lock keeps RefreshState from copying a half-written state.
    std::lock_guard lock(stateLock_);
    outcome = ParseReport(report, internalState_);
    changedFlags_ |= outcome.changes;
  }
  for (const std::string& line : outcome.logLines) DebugLog("%s", line.c_str());
  // Set only after the state is parsed, so WaitForStatus sees an answer once its data is in
  // internalState_.
  if (outcome.statusArrived) statusReceived_ = true;

  // Requests back to the remote go out once the state lock is free again.
  if (outcome.followUps & kInitialiseExtension) {
    const std::uint8_t zero = 0x00;
    WriteMemory(kExtensionInitAddress, {&zero, 1});
    ReadMemory(kExtensionIdAddress, 2);
  }
  if (outcome.followUps & kReadExtensionCalibration) ReadMemory(kExtensionCalibrationAddress, 16);
  if (outcome.followUps & kRequestStatus) RequestStatus();
  if (outcome.followUps & kRestoreReportType) {
    // Re-sends the stored mode, which also redoes the camera setup for 0x33 and 0x37; it does
    // nothing before the remote has answered.
    SetReportType(static_cast<std::uint8_t>(reportType_.load()));
  }
}

// [SECTION] Handing over the state

std::uint32_t WiimoteDriver::RefreshState() {
  // Returns the bits gathered since the last call and publishes internalState_ only when there are
  // some: reports setting 0x1 and then 0x4 give 0x5 once, then 0.
  std::lock_guard lock(stateLock_);
  if (changedFlags_ == 0) return 0;
  const std::uint32_t changes = changedFlags_;
  CopyKeepingDeadZones(publicState_, internalState_);
  changedFlags_ = 0;
  return changes;
}
