// Module text of any bytes, made safe to show as text and as JSON.
#include "cli/text/Printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/output/Json.h"

namespace tolvane::cli {
namespace {

struct Case {
  std::string bytes;
  std::string printable;  // as text output shows it
  std::string valid;      // as JSON holds it
};

const std::vector<Case> kCases{
    {"TLV-A200 V2.3.7", "TLV-A200 V2.3.7", "TLV-A200 V2.3.7"},
    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},             // é € and an emoji stay
    {"\xFF~#\x80*", "\\xFF~#\\x80*", "\uFFFD~#\uFFFD*"},  // line noise
    {"a\r\n\t\x7F"
     "b",
     "a\\x0D\\x0A\\x09\\x7Fb",
     "a\r\n\t\x7F"
     "b"},                                                      // control bytes
    {"a\\xFF", "a\\\\xFF", "a\\xFF"},                           // a backslash is no escape
    {"\xC0\x80", "\\xC0\\x80", "\uFFFD\uFFFD"},                 // an overlong NUL
    {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
    {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    {"x\xE2\x82", "x\\xE2\\x82", "x\uFFFD\uFFFD"},                             // cut at the end
    {std::string("a\0b", 3), "a\\x00b", std::string("a\0b", 3)},
};

TEST(Printable, EscapesEveryByteThatIsNoPrintableUtf8AndKeepsTheRest) {
  for (const Case& c : kCases) EXPECT_EQ(Printable(c.bytes), c.printable) << c.printable;
}

TEST(Printable, ValidUtf8ReplacesEachInvalidByteAndKeepsTheRest) {
  for (const Case& c : kCases) EXPECT_EQ(ValidUtf8(c.bytes), c.valid) << c.printable;
}

TEST(Printable, JsonTextIsValidJsonWhateverTheBytes) {
  for (const Case& c : kCases) {
    const std::string text = JsonText({{"version", c.bytes}});
    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << c.printable;
    EXPECT_EQ(ValidUtf8(parsed["version"].get<std::string>()), parsed["version"]) << c.printable;
  }
}

}  // namespace
}  // namespace tolvane::cli
