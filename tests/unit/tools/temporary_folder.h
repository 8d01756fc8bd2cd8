// A fresh folder per test for the files the tool reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The folder is named after the running test, so it must be called inside a test. Any earlier
// contents are removed first, which means every call within one test empties it again.
inline std::filesystem::path TemporaryFolder() {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       "nimbet-tool-tests" /
                                       (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Bytes are written unchanged in binary mode, and the path comes back as a string for the tool's
// arguments. A failed write is not reported.
inline std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Reads the whole file in binary mode, so line ends and other bytes compare exactly.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
