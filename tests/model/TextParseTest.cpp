/*
 * Checks number parsing that reports no errors, giving 0 or a clamped value instead, and the
 * cutting of a text at its first zero byte.
 */
#include "model/TextParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(TextParse, ParseDecimalReadsLikeTheCLibrary) {
  struct Case {
    std::string text;
    int value;
  };
  // White space and one sign may lead, then digits count up to the first other byte, so "- 5"
  // gives 0. The last literal is split because "\034" would be read as a single octal escape.
  const std::vector<Case> cases{
      {"8160", 8160},          {"  42abc", 42},          {"\t\r\n7", 7},
      {"-12", -12},            {"+5", 5},                {"", 0},
      {"abc", 0},              {"- 5", 0},               {"--5", 0},
      {"007", 7},              {"2147483647", INT_MAX},  {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},              {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},                {std::string("12\0" "34", 5), 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextParse, UpToNulStopsAtTheFirstZeroByte) {
  // The explicit length keeps the bytes after the zero in the view.
  EXPECT_EQ(UpToNul(std::string_view("OK\0junk", 7)), "OK");
  EXPECT_EQ(UpToNul(std::string_view("\0OK", 3)), "");
  EXPECT_EQ(UpToNul("Enter Config Mode"), "Enter Config Mode");
}

}  // namespace
}  // namespace tolvane
