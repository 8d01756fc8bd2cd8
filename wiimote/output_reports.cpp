/*
 * Builds each output report as a zero-filled 22-byte array. Report puts the id in byte 0 and ORs
 * the rumble flag into bit 0 of byte 1. MemoryReport adds a most-significant-first address on top
 * of that for the read and write reports. Every public builder goes through Report, so none can
 * leave the rumble bit out.
 */
#include "wiimote/output_reports.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kEnableBit = 0x04;

OutputReport Report(std::uint8_t id, std::uint8_t firstByte, bool rumble) {
  OutputReport report{};
  report[0] = id;
  report[1] = static_cast<std::uint8_t>(firstByte | (rumble ? 1 : 0));
  return report;
}

// Keeps only the byte at `shift`: address 0x04B00030 with shift 16 gives 0xB0.
std::uint8_t Byte(std::uint32_t value, int shift) {
  return static_cast<std::uint8_t>(value >> shift);
}

// Bytes 1–4: the address, most significant first, with the rumble bit in byte 1.
OutputReport MemoryReport(std::uint8_t id, std::uint32_t address, bool rumble) {
  OutputReport report = Report(id, Byte(address, 24), rumble);
  report[2] = Byte(address, 16);
  report[3] = Byte(address, 8);
  report[4] = Byte(address, 0);
  return report;
}

}  // namespace

OutputReport LedsReport(std::uint8_t leds, bool rumble) {
  // The LED bits go into the high nibble, leaving bit 0 free for rumble: leds 0x1 gives byte 1 =
  // 0x10, or 0x11 with rumble.
  return Report(0x11, static_cast<std::uint8_t>((leds & 0x0F) << 4), rumble);
}

OutputReport ReportModeReport(std::uint8_t mode, bool rumble) {
  OutputReport report = Report(0x12, 0, rumble);  // continuous reporting off
  report[2] = mode;
  return report;
}

OutputReport InfraredClockReport(bool enable, bool rumble) {
  return Report(0x13, enable ? kEnableBit : 0, rumble);
}

OutputReport SpeakerOffReport(bool rumble) { return Report(0x14, 0, rumble); }

OutputReport StatusRequestReport(bool rumble) { return Report(0x15, 0, rumble); }

OutputReport WriteMemoryReport(std::uint32_t address, std::span<const std::uint8_t> data,
                               bool rumble) {
  OutputReport report = MemoryReport(0x16, address, rumble);
  // Byte 5 holds the count actually copied, so a 20-byte span goes out as 16 bytes with byte 5 =
  // 16; data starts at byte 6 and the rest stays zero.
  const std::size_t size = std::min(data.size(), kMostBytesPerWrite);
  report[5] = static_cast<std::uint8_t>(size);
  std::copy_n(data.begin(), size, report.begin() + 6);
  return report;
}

OutputReport ReadMemoryReport(std::uint32_t address, std::uint16_t size, bool rumble) {
  OutputReport report = MemoryReport(0x17, address, rumble);
  // The size goes most significant first into bytes 5–6: 16 becomes 0x00, 0x10.
  report[5] = Byte(size, 8);
  report[6] = Byte(size, 0);
  return report;
}

OutputReport SpeakerMuteReport(bool rumble) { return Report(0x19, kEnableBit, rumble); }

OutputReport InfraredCameraReport(bool enable, bool rumble) {
  return Report(0x1A, enable ? kEnableBit : 0, rumble);
}
