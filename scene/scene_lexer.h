// Splitting one line of a scene or message file into tokens and numbers. The line is the reader's
// NUL-terminated buffer; a cursor is a position in it that every call moves on. Tokens longer
// than the caller's limit are cut at the limit, as the fixed buffers of the format's first
// readers held them; the cursor still moves past the whole token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The format's limits on tokens, in bytes.
inline constexpr std::size_t kKeyTokenLimit = 127;
inline constexpr std::size_t kNumberTokenLimit = 255;
inline constexpr std::size_t kNodeNameLimit = 63;       // mesh and joint names
inline constexpr std::size_t kFaceGroupLimit = 63;
inline constexpr std::size_t kCameraNameLimit = 127;    // also skin-cluster joint names
inline constexpr std::size_t kNameLimit = 255;          // lights, textures, actions, equipment, sounds
inline constexpr std::size_t kUrlLimit = 1023;

// Scene files know these as white space; bytes from 0x80 up never are (Shift-JIS lead bytes).
bool IsSceneSpace(char byte);

// The number of white-space separated words of the line, its terminator byte counted as one
// more word when the line keeps it.
int CountWords(const char* line);

// The next token: white space first skipped; a space or tab inside double quotes or
// parentheses does not end it. Afterwards spaces and tabs are skipped. Empty at the end.
std::string NextToken(const char*& cursor, std::size_t limit);

// The next token read as a C decimal number; 0 when it holds none.
double NextNumber(const char*& cursor);

// NextNumber truncated toward zero, keeping the low 32 bits: 4294967295 reads as -1. A value
// beyond every integer (or not a number) reads as 0.
std::int32_t NextInt(const char*& cursor);

// The C library's atoi on a text, without its undefined overflow: digits past the range of
// 32 bits wrap.
std::int32_t ReadLeadingInt(const char* text);
