#include "viewer/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::string NumberToText(float value) {
  if (!std::isfinite(value)) return "0";
  const float integerPart = std::trunc(value);
  const float fraction = std::fabs(value - integerPart);  // exact: same exponent range

  // A float's integer part can exceed every integer type; printf prints it exactly.
  char integerDigits[64];
  std::snprintf(integerDigits, sizeof integerDigits, "%.0f", std::fabs(integerPart));
  std::string text = value < 0 ? "-" : "";
  text += integerDigits;

  if (fraction >= 0.000001f) {
    char fractionDigits[16];
    std::snprintf(fractionDigits, sizeof fractionDigits, "%06d",
                  static_cast<int>(fraction * 1000000.0f));
    std::string_view digits(fractionDigits, 6);
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    if (!digits.empty()) {
      text += '.';
      text += digits;
    }
  }
  return text;
}

float TextToNumber(std::string_view text) {
  // Digits past the ninth after the point cannot change a float; ignoring them keeps the
  // divisor finite however long the text is.
  constexpr int kMaxFractionDigits = 9;
  double integerPart = 0;
  double fractionPart = 0;
  int fractionDigits = 0;
  bool pastPoint = false;
  bool negative = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (!pastPoint) {
        integerPart = integerPart * 10 + (c - '0');
      } else if (fractionDigits < kMaxFractionDigits) {
        fractionPart = fractionPart * 10 + (c - '0');
        ++fractionDigits;
      }
    } else if (c == '.') {
      pastPoint = true;
    } else if (c == '-') {
      negative = true;
    } else if (c != ' ') {
      return 0;
    }
  }
  const double magnitude = integerPart + fractionPart / std::pow(10.0, fractionDigits);
  if (magnitude > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(negative ? -magnitude : magnitude);
}
