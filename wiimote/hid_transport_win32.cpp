#include "wiimote/hid_transport_win32.h"

#include <windows.h>
#include <mmsystem.h>
#include <setupapi.h>
// MinGW's HID header lacks the C linkage its functions have.
extern "C" {
#include <hidsdi.h>
}

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// A device path is a few hundred bytes; anything far larger is not a path to trust.
constexpr DWORD kLongestDetail = 64 * 1024;
// A write the remote has not taken in this time is given up.
constexpr DWORD kWriteWaitMs = 1000;

class HidWiimoteDevice final : public WiimoteDevice {
 public:
  explicit HidWiimoteDevice(HANDLE file) : file_(file) {
    // Manual-reset events, as overlapped I/O wants them: each ReadFile / WriteFile resets its own.
    readEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    writeEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  }

  // Runs once no thread uses the device: a read still posted is cancelled and waited for, since
  // the system writes into its record until it completes.
  ~HidWiimoteDevice() override {
    if (readPending_) {
      CancelIoEx(file_, &readOverlapped_);
      DWORD ignored = 0;
      GetOverlappedResult(file_, &readOverlapped_, &ignored, TRUE);
    }
    CloseHandle(file_);
    CloseHandle(readEvent_);
    CloseHandle(writeEvent_);
  }

  ReadOutcome Read(std::span<std::uint8_t> buffer, std::size_t& size,
                   std::uint32_t timeoutMs) override {
    if (closed_ || !readEvent_) return ReadOutcome::Failed;
    if (!readPending_) {
      readOverlapped_ = OVERLAPPED{};
      readOverlapped_.hEvent = readEvent_;
      if (!ReadFile(file_, readBuffer_.data(), static_cast<DWORD>(readBuffer_.size()), nullptr,
                    &readOverlapped_) &&
          GetLastError() != ERROR_IO_PENDING) {
        return ReadOutcome::Failed;
      }
      readPending_ = true;  // also when it completed at once: the event is set then
    }
    const DWORD waited = WaitForSingleObject(readEvent_, timeoutMs);
    if (closed_ || waited == WAIT_FAILED) return ReadOutcome::Failed;
    if (waited == WAIT_TIMEOUT) return ReadOutcome::TimedOut;
    DWORD received = 0;
    const BOOL done = GetOverlappedResult(file_, &readOverlapped_, &received, TRUE);
    readPending_ = false;
    if (!done) return ReadOutcome::Failed;
    size = std::min<std::size_t>({received, readBuffer_.size(), buffer.size()});
    std::copy_n(readBuffer_.begin(), size, buffer.begin());
    return ReadOutcome::Report;
  }

  std::uint32_t WriteFile(const OutputReport& report) override {
    std::lock_guard lock(writeLock_);
    if (closed_) return ERROR_INVALID_HANDLE;
    writeBuffer_ = report;
    OVERLAPPED overlapped{};
    overlapped.hEvent = writeEvent_;
    if (::WriteFile(file_, writeBuffer_.data(), static_cast<DWORD>(writeBuffer_.size()), nullptr,
                    &overlapped)) {
      return 0;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_IO_PENDING) return error;
    // The record and buffer must outlive the write: wait for it, bounded, before leaving.
    if (WaitForSingleObject(writeEvent_, kWriteWaitMs) != WAIT_OBJECT_0) {
      CancelIoEx(file_, &overlapped);
    }
    DWORD written = 0;
    GetOverlappedResult(file_, &overlapped, &written, TRUE);
    return 0;  // a write the system accepted counts as sent
  }

  HidWriteOutcome SetOutputReport(const OutputReport& report) override {
    if (closed_) return HidWriteOutcome::Failed;
    OutputReport copy = report;  // the function takes a writable buffer
    if (HidD_SetOutputReport(file_, copy.data(), static_cast<ULONG>(copy.size()))) {
      return HidWriteOutcome::Sent;
    }
    switch (GetLastError()) {
      case ERROR_NOT_READY:
      case ERROR_BUSY: return HidWriteOutcome::Busy;
      case ERROR_NOT_SUPPORTED: return HidWriteOutcome::NotSupported;
      default: return HidWriteOutcome::Failed;
    }
  }

  void Close() override {
    closed_ = true;
    if (readEvent_) SetEvent(readEvent_);  // wakes a waiting Read
  }

 private:
  HANDLE file_;
  std::atomic<bool> closed_{false};
  // The reading thread's alone.
  HANDLE readEvent_ = nullptr;
  OVERLAPPED readOverlapped_{};
  bool readPending_ = false;
  std::array<std::uint8_t, 22> readBuffer_{};
  // Writes come from several threads, one at a time.
  std::mutex writeLock_;
  HANDLE writeEvent_ = nullptr;
  OutputReport writeBuffer_{};
};

// Opens a device only to read its vendor and product; false when it cannot be opened.
bool IsWiimoteDevice(const char* path) {
  HANDLE probe = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  const bool known = HidD_GetAttributes(probe, &attributes);
  CloseHandle(probe);
  return known && IsWiimote(attributes.VendorID, attributes.ProductID);
}

}  // namespace

std::optional<std::vector<std::string>> HidWiimoteTransport::FindRemotes(const WiimoteLog& log) {
  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO devices = SetupDiGetClassDevsA(&hidClass, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
  if (devices == INVALID_HANDLE_VALUE) return std::nullopt;

  std::vector<std::string> remotes;
  SP_DEVICE_INTERFACE_DATA deviceInterface{};
  deviceInterface.cbSize = sizeof deviceInterface;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(devices, nullptr, &hidClass, index, &deviceInterface);
       ++index) {
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailA(devices, &deviceInterface, nullptr, 0, &required, nullptr);
    std::vector<std::uint8_t> storage(
        std::clamp<DWORD>(required, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A), kLongestDetail));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    detail->cbSize = sizeof *detail;
    if (!SetupDiGetDeviceInterfaceDetailA(devices, &deviceInterface, detail,
                                          static_cast<DWORD>(storage.size()), nullptr, nullptr)) {
      char line[96];
      std::snprintf(line, sizeof line,
                    "WiimoteDriver : * couldn't get devinterface info for %lu *\n", index);
      if (log) log(line);
      break;
    }
    storage.back() = 0;  // the path ends inside the storage whatever the system wrote
    if (IsWiimoteDevice(detail->DevicePath)) remotes.emplace_back(detail->DevicePath);
  }
  SetupDiDestroyDeviceInfoList(devices);
  return remotes;
}

WiimoteTransport::Opened HidWiimoteTransport::Open(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {nullptr, GetLastError()};
  return {std::make_unique<HidWiimoteDevice>(file), 0};
}

void HidWiimoteTransport::RaiseThreadPriority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

MultimediaClock::MultimediaClock() { timeBeginPeriod(1); }

MultimediaClock::~MultimediaClock() { timeEndPeriod(1); }

std::uint32_t MultimediaClock::NowMs() { return timeGetTime(); }

void MultimediaClock::SleepMs(std::uint32_t milliseconds) { Sleep(milliseconds); }

void DebuggerLog(std::string_view line) { OutputDebugStringA(std::string(line).c_str()); }
