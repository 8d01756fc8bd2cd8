/*
 * Gives the driver an in-memory transport: SimulatedHid lists one path per remote and opens each
 * into a DeviceHandle that forwards reads and writes to a shared SimulatedRemote. Writes the
 * remote accepts are logged in hex and answered by queueing input reports. Read takes them off
 * that queue under a mutex and condition variable, which Send, Disappear and Close each notify.
 */
#include "tests/unit/wiimote/simulated_remote.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr std::uint32_t kErrorDeviceNotConnected = 1167;
constexpr std::uint32_t kErrorInvalidHandle = 6;

// Constructing the handle opens the remote and empties its queue; destroying it closes the remote
// and wakes a blocked Read, which then fails.
class DeviceHandle final : public WiimoteDevice {
 public:
  explicit DeviceHandle(std::shared_ptr<SimulatedRemote> remote) : remote_(std::move(remote)) {
    remote_->Open();
  }
  ~DeviceHandle() override { remote_->Close(); }

  ReadOutcome Read(std::span<std::uint8_t> buffer, std::size_t& size,
                   std::uint32_t timeoutMs) override {
    return remote_->Read(buffer, size, timeoutMs);
  }
  std::uint32_t WriteFile(const OutputReport& report) override {
    return remote_->WriteFile(report);
  }
  HidWriteOutcome SetOutputReport(const OutputReport& report) override {
    return remote_->SetOutputReport(report);
  }
  void Close() override { remote_->Close(); }

 private:
  std::shared_ptr<SimulatedRemote> remote_;
};

}  // namespace

void EventRecord::Add(std::string event) {
  std::lock_guard lock(lock_);
  events_.push_back(std::move(event));
}

std::vector<std::string> EventRecord::Events() const {
  std::lock_guard lock(lock_);
  return events_;
}

void EventRecord::Clear() {
  std::lock_guard lock(lock_);
  events_.clear();
}

// Each byte becomes two lowercase hex digits and a space, which with the terminator fill digits;
// the last space is dropped, giving "15 00 00 …".
std::string Hex(const OutputReport& report) {
  std::string text;
  for (const std::uint8_t byte : report) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x ", byte);
    text += digits;
  }
  text.pop_back();
  return text;
}

void FakeClock::SleepMs(std::uint32_t milliseconds) {
  record_.Add("sleep " + std::to_string(milliseconds));
  now_ += milliseconds;
  std::this_thread::sleep_for(std::chrono::microseconds(300));
}

void SimulatedRemote::Send(std::vector<std::uint8_t> report) {
  {
    std::lock_guard lock(lock_);
    reports_.push_back(std::move(report));
  }
  // The lock is released before notifying; notify_all lets every waiting Read recheck the queue.
  arrived_.notify_all();
}

void SimulatedRemote::Disappear() {
  gone_ = true;
  arrived_.notify_all();
}

// Reports queued before opening are never handed out.
void SimulatedRemote::Open() {
  open_ = true;
  std::lock_guard lock(lock_);
  reports_.clear();
}

void SimulatedRemote::Close() {
  open_ = false;
  arrived_.notify_all();
}

ReadOutcome SimulatedRemote::Read(std::span<std::uint8_t> buffer, std::size_t& size,
                                  std::uint32_t timeoutMs) {
  std::unique_lock lock(lock_);
  const bool woken = arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return !reports_.empty() || gone_ || !open_;
  });
  // Checked before the timeout, so a closed or vanished remote fails even with reports still
  // queued.
  if (gone_ || !open_) return ReadOutcome::Failed;
  if (!woken) return ReadOutcome::TimedOut;
  const std::vector<std::uint8_t> report = std::move(reports_.front());
  reports_.pop_front();
  // A report longer than the buffer is cut: 22 bytes into a 10-byte buffer sets size to 10.
  size = std::min(report.size(), buffer.size());
  std::copy_n(report.begin(), size, buffer.begin());
  return ReadOutcome::Report;
}

std::uint32_t SimulatedRemote::WriteFile(const OutputReport& report) {
  if (!open_) return kErrorInvalidHandle;
  if (!acceptsWriteFile || gone_) return kErrorDeviceNotConnected;
  Receive(report);
  return 0;
}

HidWriteOutcome SimulatedRemote::SetOutputReport(const OutputReport& report) {
  if (!open_ || gone_) return HidWriteOutcome::Failed;
  if (!acceptsHidWrite) return HidWriteOutcome::NotSupported;
  ++hidWrites_;
  Receive(report);
  return HidWriteOutcome::Sent;
}

// Answers as a remote does: a status report for a status request, the memory's bytes for a read.
void SimulatedRemote::Receive(const OutputReport& report) {
  record_.Add(Hex(report));
  switch (report[0]) {
    case 0x11:
      // The LEDs sit in byte 1's high nibble: 0x30 stores 3, which the next status answer puts
      // back as 0x30 in its byte 3.
      leds_ = static_cast<std::uint8_t>(report[1] >> 4);
      break;
    case 0x15:
      if (answersStatus) {
        Send({0x20, 0, 0, static_cast<std::uint8_t>(leds_ << 4), 0, 0, battery, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      }
      break;
    case 0x17: {
      // Byte 1 with its rumble bit masked is the address's top byte: 05 a4 00 fe reads as
      // 0x04A400FE.
      const std::uint32_t address = static_cast<std::uint32_t>(
          (report[1] & 0xFE) << 24 | report[2] << 16 | report[3] << 8 | report[4]);
      std::vector<std::uint8_t> reply(22, 0);
      reply[0] = 0x21;
      reply[3] = static_cast<std::uint8_t>((report[6] - 1) << 4);  // size − 1, no error
      reply[4] = report[3];
      reply[5] = report[4];
      // Only an exact start-address match answers; otherwise the data stays zero, and at most 16
      // bytes are copied whatever size was asked.
      const auto found = memory.find(address);
      if (found != memory.end()) {
        std::copy_n(found->second.begin(), std::min<std::size_t>(found->second.size(), 16),
                    reply.begin() + 6);
      }
      Send(std::move(reply));
      break;
    }
    default:
      break;
  }
}

std::optional<std::vector<std::string>> SimulatedHid::FindRemotes(const WiimoteLog&) {
  std::vector<std::string> paths;
  // Paths are "remote0", "remote1", and so on, one per remote in order; with no remotes an empty
  // list is still returned, never nullopt.
  for (std::size_t i = 0; i < remotes.size(); ++i) paths.push_back("remote" + std::to_string(i));
  return paths;
}

WiimoteTransport::Opened SimulatedHid::Open(const std::string& path) {
  opened.push_back(path);
  // The index follows the six-character "remote" prefix; at() throws for an index past the list.
  const std::size_t index = std::stoul(path.substr(6));
  return {std::make_unique<DeviceHandle>(remotes.at(index)), 0};
}

void SimulatedHid::RaiseThreadPriority() {
  std::lock_guard lock(lock_);
  raisedThreads_.insert(std::this_thread::get_id());
}

std::set<std::thread::id> SimulatedHid::raisedThreads() const {
  std::lock_guard lock(lock_);
  return raisedThreads_;
}

WiimoteLog LogRecord::Sink() {
  // The sink holds this, so the LogRecord must outlive every driver given it.
  return [this](std::string_view line) {
    std::lock_guard lock(lock_);
    lines_.emplace_back(line);
  };
}

std::vector<std::string> LogRecord::Lines() const {
  std::lock_guard lock(lock_);
  return lines_;
}

bool LogRecord::Contains(const std::string& line) const {
  const std::vector<std::string> lines = Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
