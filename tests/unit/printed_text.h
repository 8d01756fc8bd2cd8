// What a print call writes to a stream, read back as text, for tests of debug dumps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

template <typename Printing>
std::string PrintedText(Printing print) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  print(stream);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}
