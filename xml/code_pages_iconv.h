// Code-page conversions on the C library's iconv, for native builds (tests and fuzz targets),
// converting as Windows does: through Unicode, with replacement characters for what does not
// convert.
#pragma once

#include "xml/code_pages.h"

class IconvCodePages final : public CodePageConverter {
 public:
  // systemCodePage is what code page 0 stands for: Shift-JIS by default, as on the Japanese
  // Windows this program is written for.
  explicit IconvCodePages(int systemCodePage = kShiftJisCodePage)
      : systemCodePage_(systemCodePage) {}

  std::string Utf8ToShiftJis(std::string_view utf8) override;
  std::string CodePageToUtf8(int codePage, std::string_view bytes) override;

 private:
  int systemCodePage_;
};
