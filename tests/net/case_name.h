#pragma once
// Table-driven cases carry a `name`; tests and their output are named after it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace lanshan::net {
namespace testing {

struct CaseName {
  template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
    return c.param.name;
  }
};

} // namespace testing

namespace {

// Found by argument-dependent lookup for the case structs, which live in the
// same unnamed namespace of each test file.
template <class Case>
requires requires(const Case& c) {
  std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

} // namespace
} // namespace lanshan::net
