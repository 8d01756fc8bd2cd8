// Code-page conversions with Windows' own tables (MultiByteToWideChar / WideCharToMultiByte),
// the converter the program itself uses.
#pragma once

#include "xml/code_pages.h"

class Win32CodePages final : public CodePageConverter {
 public:
  std::string Utf8ToShiftJis(std::string_view utf8) override;
  std::string CodePageToUtf8(int codePage, std::string_view bytes) override;
};
