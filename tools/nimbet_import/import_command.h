// nimbet-import from its arguments to its exit status: read the model, make the character, write
// its folder in one piece, print the report. Progress and errors go to `err`, the help and the
// report to `out`. The exit status is 0 on success, 2 when nothing was written.
#pragma once

#include <ostream>
#include <span>
#include <string>

class CodePageConverter;

int RunImport(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
              CodePageConverter& codePages);
