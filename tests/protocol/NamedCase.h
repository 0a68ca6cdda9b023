#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// A row of a table of cases is known by its `name`: in the test's name and wherever a failure
// prints the row.
namespace tolvane {

// A table row: an aggregate with a name.
template <class Case>
concept NamedCase = std::is_aggregate_v<Case> && requires(const Case& row) {
  { row.name } -> std::convertible_to<std::string_view>;
};

// Names a parameterised case after its table row.
struct CaseName {
  template <NamedCase Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return std::string(row.param.name);
  }
};

// GoogleTest finds a row's printer by argument-dependent lookup, which searches the namespace of
// the row's type only: the unnamed namespace of each test file. This is that namespace, as
// every file of these tests keeps its rows in `tolvane::{unnamed}`.
namespace {

template <NamedCase Case>
void PrintTo(const Case& row, std::ostream* os) {
  *os << row.name;
}

}  // namespace
}  // namespace tolvane
