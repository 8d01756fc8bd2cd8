// The decimal text form of numbers shared by the head-tracking dialog and the registry's text
// values: at most six fraction digits, trailing zeros dropped, and read back to the same float.
#pragma once

#include <string>
#include <string_view>

std::string NumberToText(float value);

// Digits, one point, minus signs and spaces; anything else, or a number beyond the float range,
// reads as 0.
float TextToNumber(std::string_view text);
