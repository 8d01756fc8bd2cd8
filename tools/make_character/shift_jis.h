// The character's texts are written once, in UTF-8 (u8 literals keep their bytes whatever the
// compiler's execution character set), and converted to Shift-JIS (code page 932) for the files
// the program reads as such: the scene file and its message file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text as bytes, unchanged.
std::string Utf8Bytes(std::u8string_view text);

// The text in code page 932, or none when it holds a character that code page lacks, or one whose
// second byte would be a backslash (0x5C): the program turns a backslash followed by n or 0 into
// a line or page break, whatever byte comes before it.
std::optional<std::string> ShiftJisFromUtf8(std::u8string_view text);
