// Names each case of a parameterised test after its `name` field, so a failure names the case.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& test) {
  return std::string(test.param.name);
}
