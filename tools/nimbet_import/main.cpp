// nimbet-import on Linux: see import_report.cpp for what it does.
#include <iostream>
#include <string>
#include <vector>

#include "tools/nimbet_import/import_command.h"
#include "xml/code_pages_iconv.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  IconvCodePages codePages;
  return RunImport(arguments, std::cout, std::cerr, codePages);
}
