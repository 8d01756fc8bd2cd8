// The help text of nimbet-import and the report it prints at the end of an import.
#pragma once

#include <ostream>
#include <string>

#include "tools/nimbet_import/import_options.h"

void PrintImportHelp(std::ostream& out);
void PrintImportReport(const ImportReport& report, const std::string& model,
                       const std::string& folder, std::ostream& out);
