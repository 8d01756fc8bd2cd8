// The 22-byte output reports the driver sends to a remote. Each builder returns the whole
// zero-filled report; bit 0 of byte 1 always carries the rumble flag, which every report sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kOutputReportSize = 22;
using OutputReport = std::array<std::uint8_t, kOutputReportSize>;

// Top byte of a memory address: 0x04 reaches the remote's registers, 0x00 its memory.
inline constexpr std::uint32_t kRegisterSpace = 0x04000000;
// One write-memory report carries at most this many data bytes.
inline constexpr std::size_t kMostBytesPerWrite = 16;

OutputReport LedsReport(std::uint8_t leds, bool rumble);  // low four bits used
OutputReport ReportModeReport(std::uint8_t mode, bool rumble);
OutputReport InfraredClockReport(bool enable, bool rumble);
OutputReport SpeakerOffReport(bool rumble);
OutputReport StatusRequestReport(bool rumble);
// Data beyond kMostBytesPerWrite is left out.
OutputReport WriteMemoryReport(std::uint32_t address, std::span<const std::uint8_t> data,
                               bool rumble);
OutputReport ReadMemoryReport(std::uint32_t address, std::uint16_t size, bool rumble);
OutputReport SpeakerMuteReport(bool rumble);
OutputReport InfraredCameraReport(bool enable, bool rumble);
