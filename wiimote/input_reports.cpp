/*
 * Decodes one input report from the Wii remote into the shared WiimoteState, and returns a
 * ReportOutcome saying which parts changed, what to log and which follow-up requests the caller
 * should send. ParseReport checks the id and length, then drives a ReportParser that reads the
 * buttons from every report and, by id, status, memory-read data, acceleration, infrared dots and
 * extension bytes. Results depend on earlier reports: memory reads fill the calibration and the
 * extension type, and later acceleration and extension data are scaled and chosen by them. The
 * infrared mode kept in the state picks the dot layout.
 */
#include "wiimote/input_reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Bytes each report id needs, the id included.
std::size_t ContentSize(std::uint8_t id) {
  switch (id) {
    case 0x20: return 7;
    case 0x21: return 22;
    case 0x30: return 3;
    case 0x31: return 6;
    case 0x33: return 18;
    case 0x35: return 22;
    case 0x37: return 22;
    default: return 0;
  }
}

// Formats at most one unsigned value; snprintf cuts off text past 255 characters.
std::string Line(const char* format, unsigned value = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Extension bytes travel scrambled; this undoes it.
std::uint8_t Unscramble(std::uint8_t b) {
  return static_cast<std::uint8_t>((b ^ 0x17) + 0x17);
}

class ReportParser {
 public:
  ReportParser(std::span<const std::uint8_t> report, WiimoteState& state, ReportOutcome& outcome)
      : report_(report), state_(state), outcome_(outcome) {}

  void Buttons() {
    const auto buttons = static_cast<std::uint16_t>(report_[1] | (report_[2] << 8));
    if (buttons != state_.buttons) outcome_.changes |= kButtonsChanged;
    state_.buttons = buttons;
  }

  void Status() {
    WiimoteStatus& status = state_.status;
    const std::uint8_t battery = report_[6];
    if (battery != status.batteryRaw) outcome_.changes |= kBatteryChanged;
    status.batteryRaw = battery;
    // The raw byte is kept for change detection, and battery holds it halved, so 200 gives 100.
    status.battery = static_cast<std::uint8_t>(battery / 2);

    const auto leds = static_cast<std::uint8_t>(report_[3] >> 4);
    if (leds != status.leds) outcome_.changes |= kLedsChanged;
    status.leds = leds;

    const bool plugged = (report_[3] & 0x02) != 0;
    // Only a change of the plugged bit acts. Connecting asks for the extension to be initialised;
    // disconnecting clears the type and asks for the report type to be restored.
    if (plugged && !status.extensionConnected) {
      outcome_.logLines.push_back("WiimoteDriver : Extension connected:\n");
      status.extensionConnected = true;
      outcome_.followUps |= kInitialiseExtension;
    } else if (!plugged && status.extensionConnected) {
      outcome_.logLines.push_back("WiimoteDriver : Extension disconnected.\n");
      status.extensionConnected = false;
      state_.extension.type = kNoExtension;
      outcome_.followUps |= kRestoreReportType;
      outcome_.changes |= kExtensionDisconnected;
    }
    outcome_.statusArrived = true;
  }

  void MemoryData() {
    const std::uint8_t flags = report_[3];
    if (flags & 0x08) {
      outcome_.logLines.push_back("WiimoteDriver : * error: read address not valid. *\n");
      return;
    }
    if (flags & 0x07) {
      outcome_.logLines.push_back(
          "WiimoteDriver : * error: attempt to read from write-only registers. *\n");
      return;
    }
    // The address in bytes 4 and 5 is big-endian and picks which record the 16 data bytes from
    // byte 6 fill. The content size of 22 for this id makes sure all 16 bytes exist.
    const std::span<const std::uint8_t> payload = report_.subspan(6, 16);
    switch ((report_[4] << 8) | report_[5]) {
      case 0x0016: AccelerometerCalibrationData(payload); break;
      case 0x00FE: ExtensionId(payload); break;
      case 0x0020: ExtensionCalibration(payload); break;
      default: break;
    }
  }

  void Acceleration() {
    ::Acceleration& a = state_.acceleration;
    const std::uint8_t x = report_[3], y = report_[4], z = report_[5];
    if (x != a.rawX || y != a.rawY || z != a.rawZ) outcome_.changes |= kAccelerationChanged;
    a.rawX = x;
    a.rawY = y;
    a.rawZ = z;
    const AccelerometerCalibration& c = state_.calibration;
    a.x = InG(x, c.x0, c.xG);
    a.y = InG(y, c.y0, c.yG);
    a.z = InG(z, c.z0, c.zG);
    Orientation(a);
  }

  // In extended mode, four 3-byte dots fill offset to offset+11; in basic mode, two 5-byte pairs
  // fill offset to offset+9; any other mode reads nothing. Comparing the whole struct with its
  // copy flags any field change, visibility included.
  void Infrared(std::size_t offset) {
    ::Infrared& infrared = state_.infrared;
    const ::Infrared before = infrared;
    if (infrared.mode == kInfraredExtended) {
      for (std::size_t dot = 0; dot < 4; ++dot) ExtendedDot(offset + dot * 3, infrared.dots[dot]);
    } else if (infrared.mode == kInfraredBasic) {
      for (std::size_t pair = 0; pair < 2; ++pair) {
        BasicDotPair(offset + pair * 5, infrared.dots[pair * 2], infrared.dots[pair * 2 + 1]);
      }
    }
    if (!(infrared == before)) outcome_.changes |= kInfraredChanged;
  }

  void Extension(std::size_t offset) {
    std::array<std::uint8_t, kInputReportSize> bytes{};
    // Unscrambles the whole report into a kInputReportSize buffer; ParseReport's upper bound on
    // the size keeps the transform inside it.
    std::transform(report_.begin(), report_.end(), bytes.begin(), Unscramble);
    const std::span<const std::uint8_t> data =
        std::span<const std::uint8_t>(bytes).subspan(offset, report_.size() - offset);
    WiimoteExtensionState& extension = state_.extension;
    if (extension.type == kNunchuk && data.size() >= 6) {
      NunchukData(data, extension);
    } else if ((extension.type == kClassicController || extension.type == kGuitarController) &&
               data.size() >= 6) {
      ClassicData(data, extension);
    }
  }

 private:
  static float InG(std::uint8_t raw, std::uint8_t zero, std::uint8_t oneG) {
    // Maps zero to 0 g and the calibrated 1 g byte to 1: with zero 128 and oneG 154, a raw 154
    // gives 1.0 and 102 gives -1.0.
    return static_cast<float>(raw - zero) / static_cast<float>(oneG - zero);
  }

  void Orientation(::Acceleration& a) {
    // s is the squared magnitude in g. Only near 1 g is gravity taken as the remote's orientation.
    const float s = a.x * a.x + a.y * a.y + a.z * a.z;
    if (!(s >= 0.8f && s <= 1.2f)) {  // also a calibration of 0 g range, which gives NaN
      a.steadySamples = 0;
      ++a.orientationUpdateAge;
      return;
    }
    // Two in-range samples in a row are needed before the orientation updates. An out-of-range
    // sample resets the count and ages the last orientation.
    if (++a.steadySamples < 2) return;
    const float n = 1.0f / std::sqrt(s);
    a.orientationX = n * a.x;
    a.orientationY = n * a.y;
    a.orientationZ = n * a.z;
    float pitch = -std::asin(a.orientationY) * kDegreesPerRadian;
    float roll = std::asin(a.orientationX) * kDegreesPerRadian;
    // Facing down, the asin results mirror around ±180: for the vector (0, 0, -1), pitch becomes
    // -180 and roll 180.
    if (a.orientationZ < 0) {
      pitch = a.orientationY < 0 ? 180 - pitch : -180 - pitch;
      roll = a.orientationX < 0 ? -roll - 180 : 180 - roll;
    }
    a.pitch = pitch;
    a.roll = roll;
    a.orientationUpdateAge = 0;
    outcome_.changes |= kOrientationChanged;
  }

  void ExtendedDot(std::size_t at, IrDot& dot) {
    const std::uint8_t a = report_[at], b = report_[at + 1], c = report_[at + 2];
    dot.visible = !(a == 0xFF && b == 0xFF && c == 0xFF);
    if (!dot.visible) return;
    // Ten-bit coordinates: bits 4–5 of c are x's bits 8–9, and bits 6–7 of c are y's. For example,
    // a = 0x34 with c = 0x20 gives x 0x234 = 564. A hidden dot keeps its old coordinates.
    dot.rawX = a | ((c & 0x30) << 4);
    dot.rawY = b | ((c >> 6) << 8);
    dot.size = c & 0x0F;
    Normalise(dot);
  }

  void BasicDotPair(std::size_t at, IrDot& first, IrDot& second) {
    const std::uint8_t a = report_[at], b = report_[at + 1], c = report_[at + 2];
    const std::uint8_t d = report_[at + 3], e = report_[at + 4];
    // The two dots share c for their high bits: bits 4–7 go to the first dot, bits 0–3 to the
    // second. Each dot is hidden when its own two low bytes are both 0xFF.
    first.visible = !(a == 0xFF && b == 0xFF);
    if (first.visible) {
      first.rawX = a | ((c & 0x30) << 4);
      first.rawY = b | ((c >> 6) << 8);
      Normalise(first);
    }
    second.visible = !(d == 0xFF && e == 0xFF);
    if (second.visible) {
      second.rawX = d | ((c & 0x03) << 8);
      second.rawY = e | ((c & 0x0C) << 6);
      Normalise(second);
    }
  }

  static void Normalise(IrDot& dot) {
    // x is mirrored over the 1016-wide range, so raw 564 gives about 0.445.
    dot.x = 1.0f - static_cast<float>(dot.rawX) / 1016.0f;
    dot.y = static_cast<float>(dot.rawY) / 760.0f;
  }

  void AccelerometerCalibrationData(std::span<const std::uint8_t> payload) {
    AccelerometerCalibration& c = state_.calibration;
    c.x0 = payload[0];
    c.y0 = payload[1];
    c.z0 = payload[2];
    // Payload byte 3 is skipped: the zero-g bytes are 0–2 and the one-g bytes 4–6.
    c.xG = payload[4];
    c.yG = payload[5];
    c.zG = payload[6];
  }

  void ExtensionId(std::span<const std::uint8_t> payload) {
    const int id = payload[0] | (payload[1] << 8);
    WiimoteExtensionState& extension = state_.extension;
    const char* name = nullptr;
    switch (id) {
      case kNunchuk: name = "WiimoteDriver : .. Nunchuk!\n"; break;
      case kClassicController: name = "WiimoteDriver : .. Classic Controller!\n"; break;
      case kGuitarController: name = "WiimoteDriver : .. Guitar Controller!\n"; break;
      case kPartiallyInserted:
        // A repeated partial insert does nothing. The first one marks the extension unplugged and
        // asks for status, so a later status with the plugged bit counts as a new connection and
        // initialises it again.
        if (extension.type == kPartiallyInserted) return;
        outcome_.logLines.push_back("WiimoteDriver : .. partially inserted!\n");
        extension.type = kPartiallyInserted;
        state_.status.extensionConnected = false;
        outcome_.followUps |= kRequestStatus;
        outcome_.changes |= kExtensionPartiallyInserted;
        return;
      default:
        outcome_.logLines.push_back(
            Line("WiimoteDriver : * unknown extension controller found (0x%x) *\n", payload[0]));
        return;
    }
    // A known type that is already set changes nothing; a new one is logged and its calibration is
    // read.
    if (extension.type == id) return;
    outcome_.logLines.push_back(name);
    extension.type = id;
    outcome_.followUps |= kReadExtensionCalibration;
  }

  void ExtensionCalibration(std::span<const std::uint8_t> payload) {
    WiimoteExtensionState& extension = state_.extension;
    // These 16 unscrambled bytes are the calibration that SetStick later reads.
    std::transform(payload.begin(), payload.end(), extension.calibration.begin(), Unscramble);
    outcome_.followUps |= kRestoreReportType;
    if (extension.type == kNunchuk) {
      outcome_.changes |= kNunchukConnected;
    } else if (extension.type == kClassicController || extension.type == kGuitarController) {
      outcome_.changes |= kClassicConnected;
    }
  }

  // A stick axis against its calibrated minimum, centre and maximum, in −1..1.
  static float StickAxis(std::uint8_t raw, std::uint8_t minimum, std::uint8_t centre,
                         std::uint8_t maximum, float deadZone) {
    // Each side of the centre uses its own range. With minimum 30, centre 128 and maximum 220, raw
    // 174 gives 46/92 = 0.5, while raw 20 gives -108/98, clamped to -1.
    const int range = raw >= centre ? maximum - centre : centre - minimum;
    if (range <= 0) return 0.0f;
    const float value =
        std::clamp(static_cast<float>(raw - centre) / static_cast<float>(range), -1.0f, 1.0f);
    return std::fabs(value) < deadZone ? 0.0f : value;
  }

  // Raw stick bytes against calibration bytes at `at` (x: max, min, centre; y: the same).
  bool SetStick(Stick& stick, std::uint8_t rawX, std::uint8_t rawY, std::size_t at) {
    const std::array<std::uint8_t, 16>& c = state_.extension.calibration;
    const Stick before = stick;
    stick.rawX = rawX;
    stick.rawY = rawY;
    stick.x = StickAxis(rawX, c[at + 1], c[at + 2], c[at], stick.deadZoneX);
    stick.y = StickAxis(rawY, c[at + 4], c[at + 5], c[at + 3], stick.deadZoneY);
    // True when any field differs, raw bytes included, so a move inside the dead zone still counts
    // as a change.
    return !(stick == before);
  }

  void NunchukData(std::span<const std::uint8_t> data, WiimoteExtensionState& extension) {
    // Nunchuk calibration starts at byte 8; the classic controller's left stick is at 0 and its
    // right stick at 6.
    if (SetStick(extension.nunchukStick, data[0], data[1], 8)) {
      outcome_.changes |= kNunchukStickChanged;
    }
    const std::array<std::uint8_t, 3> acceleration{data[2], data[3], data[4]};
    if (acceleration != extension.nunchukAcceleration) {
      outcome_.changes |= kNunchukAccelerationChanged;
    }
    extension.nunchukAcceleration = acceleration;
    const bool z = (data[5] & 0x01) == 0;  // buttons read 0 while pressed
    const bool c = (data[5] & 0x02) == 0;
    if (z != extension.nunchukZ || c != extension.nunchukC) {
      outcome_.changes |= kNunchukButtonsChanged;
    }
    extension.nunchukZ = z;
    extension.nunchukC = c;
  }

  void ClassicData(std::span<const std::uint8_t> data, WiimoteExtensionState& extension) {
    // Six bits of left stick, five of right stick and of each trigger, packed in four bytes.
    const auto leftX = static_cast<std::uint8_t>((data[0] & 0x3F) << 2);
    const auto leftY = static_cast<std::uint8_t>((data[1] & 0x3F) << 2);
    // Right x gathers bits 6–7 of byte 0, bits 6–7 of byte 1 and bit 7 of byte 2 into five bits.
    // Shifting puts each stick on the full byte range, so a six-bit 32 or a five-bit 16 both
    // become 128.
    const auto rightX = static_cast<std::uint8_t>(
        (((data[0] & 0xC0) >> 3) | ((data[1] & 0xC0) >> 5) | ((data[2] & 0x80) >> 7)) << 3);
    const auto rightY = static_cast<std::uint8_t>((data[2] & 0x1F) << 3);
    if (SetStick(extension.leftStick, leftX, leftY, 0)) {
      outcome_.changes |= kClassicLeftStickChanged;
    }
    if (SetStick(extension.rightStick, rightX, rightY, 6)) {
      outcome_.changes |= kClassicRightStickChanged;
    }
    // The left trigger's five bits are bits 5–6 of byte 2 above bits 5–7 of byte 3.
    const auto leftTrigger =
        static_cast<std::uint8_t>((((data[2] & 0x60) >> 2) | ((data[3] & 0xE0) >> 5)) << 3);
    const auto rightTrigger = static_cast<std::uint8_t>((data[3] & 0x1F) << 3);
    if (leftTrigger != extension.leftTrigger || rightTrigger != extension.rightTrigger) {
      outcome_.changes |= kClassicTriggersChanged;
    }
    extension.leftTrigger = leftTrigger;
    extension.rightTrigger = rightTrigger;
    // Inverted, so a bit that reads 0 is stored as set.
    const auto buttons = static_cast<std::uint16_t>(~(data[4] | (data[5] << 8)));
    if (buttons != extension.classicButtons) outcome_.changes |= kClassicButtonsChanged;
    extension.classicButtons = buttons;
  }

  std::span<const std::uint8_t> report_;
  WiimoteState& state_;
  ReportOutcome& outcome_;
};

}  // namespace

ReportOutcome ParseReport(std::span<const std::uint8_t> report, WiimoteState& state) {
  ReportOutcome outcome;
  if (report.empty()) {
    outcome.logLines.push_back("WiimoteDriver : * empty report ignored *\n");
    return outcome;
  }
  const std::uint8_t id = report[0];
  const std::size_t needed = ContentSize(id);
  if (needed == 0) {
    outcome.logLines.push_back(Line("WiimoteDriver : * unknown report 0x%x ignored *\n", id));
    return outcome;
  }
  // The report must be long enough for its id and no longer than the fixed buffer that Extension
  // unscrambles into.
  if (report.size() < needed || report.size() > kInputReportSize) {
    outcome.logLines.push_back(Line(
        "WiimoteDriver : * report of %u bytes ignored *\n", static_cast<unsigned>(report.size())));
    return outcome;
  }

  ReportParser parser(report, state, outcome);
  // Every accepted report carries buttons in bytes 1–2, so they are read before the id-specific
  // part.
  parser.Buttons();
  switch (id) {
    case 0x20: parser.Status(); break;
    case 0x21: parser.MemoryData(); break;
    case 0x30: break;
    case 0x31: parser.Acceleration(); break;
    case 0x33:
      parser.Acceleration();
      parser.Infrared(6);
      break;
    case 0x35:
      parser.Acceleration();
      parser.Extension(6);
      break;
    case 0x37:
      parser.Acceleration();
      parser.Infrared(6);
      parser.Extension(16);
      break;
  }
  // Only reports that pass every check are marked handled; rejected ones return just their log
  // line.
  outcome.handled = true;
  return outcome;
}
