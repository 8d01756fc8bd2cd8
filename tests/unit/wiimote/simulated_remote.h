// A Wii remote simulated in memory for the driver's tests: it answers status requests and memory
// reads as a real remote does, takes scripted input reports, can refuse either way of writing,
// stay silent, or disappear. Every report it is sent and every wait of the fake clock go into one
// shared record, in the order they happened.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "wiimote/wiimote_transport.h"

// The sequence of what the driver did: "15 00 …" for a report sent, "sleep 5" for a wait.
class EventRecord {
 public:
  void Add(std::string event);
  std::vector<std::string> Events() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::vector<std::string> events_;
};

std::string Hex(const OutputReport& report);

// Time passes only when the driver sleeps; each sleep also yields real time to the driver's
// threads for a moment.
class FakeClock final : public WiimoteClock {
 public:
  explicit FakeClock(EventRecord& record) : record_(record) {}
  std::uint32_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t milliseconds) override;

 private:
  EventRecord& record_;
  std::atomic<std::uint32_t> now_{1000};
};

class SimulatedRemote {
 public:
  explicit SimulatedRemote(EventRecord& record) : record_(record) {}

  // Behaviour, set before connecting.
  bool acceptsWriteFile = true;
  bool acceptsHidWrite = true;
  bool answersStatus = true;
  std::uint8_t battery = 0xC0;
  std::map<std::uint32_t, std::vector<std::uint8_t>> memory;  // answers to memory reads

  // A report the remote sends next.
  void Send(std::vector<std::uint8_t> report);
  // Out of range: the next read fails.
  void Disappear();

  // WiimoteDevice, through the handle the transport gives out.
  ReadOutcome Read(std::span<std::uint8_t> buffer, std::size_t& size, std::uint32_t timeoutMs);
  std::uint32_t WriteFile(const OutputReport& report);
  HidWriteOutcome SetOutputReport(const OutputReport& report);
  void Open();
  void Close();
  bool open() const { return open_; }
  int hidWrites() const { return hidWrites_; }

 private:
  void Receive(const OutputReport& report);

  EventRecord& record_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::vector<std::uint8_t>> reports_;
  std::atomic<bool> open_{false};
  std::atomic<bool> gone_{false};
  std::atomic<int> hidWrites_{0};
  std::uint8_t leds_ = 0;
};

class SimulatedHid final : public WiimoteTransport {
 public:
  bool supportsHidWrites = true;
  std::vector<std::shared_ptr<SimulatedRemote>> remotes;
  std::vector<std::string> opened;  // paths, in the order they were opened

  bool SupportsHidWrites() const override { return supportsHidWrites; }
  std::optional<std::vector<std::string>> FindRemotes(const WiimoteLog& log) override;
  Opened Open(const std::string& path) override;
  void RaiseThreadPriority() override;

  // The threads that asked for the highest priority.
  std::set<std::thread::id> raisedThreads() const;

 private:
  mutable std::mutex lock_;
  std::set<std::thread::id> raisedThreads_;
};

// Captures the driver's log lines.
class LogRecord {
 public:
  WiimoteLog Sink();
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& line) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};
