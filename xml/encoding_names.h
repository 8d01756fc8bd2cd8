// The names a document may declare for the Japanese encodings the program reads, and the code
// page each one stands for. The XML parser itself reads only UTF-8, UTF-16, ISO-8859-1 and
// US-ASCII; a document in one of these is converted to UTF-8 first.
#pragma once

#include <string_view>

// The code page of an encoding name, whatever the case of its ASCII letters: Shift-JIS (932) for
// "Shift_JIS", "shift-jis", "sjis", "x-sjis", "Windows-31J", "cp932" and "MS_Kanji"; EUC-JP
// (51932) for "EUC-JP" and "x-euc-jp"; kNoCodePage for any other name.
int CodePageOfEncodingName(std::string_view name);
