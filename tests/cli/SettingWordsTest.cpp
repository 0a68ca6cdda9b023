/*
 * Checks how setting=value words become pairs of key and value, and which words are refused with
 * what message. ParseChoices takes a list of words and gives either all the choices or nothing
 * plus an error text, so the tests look at the one or the other. ChannelFits is tested apart from
 * it, because whether a channel is possible depends on the band and bandwidth as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/words/SettingWords.h"

namespace tolvane::cli {
namespace {

struct WordCase {
  std::string word;
  std::string key;    // expected key, empty when the word must be refused
  std::string value;  // expected value as the dialog shows it
};

// Case is ignored on input, but the result has one fixed spelling for each value: 2.4ghz gives
// 2.4GHz, while OFF and TX become lower case.
TEST(SettingWords, ValuesAreTakenInAnyCaseAndWrittenAsTheDialogShowsThem) {
  const std::vector<WordCase> cases{
      {"power=high", "power", "High"},
      {"power=Middle", "power", "Middle"},
      {"band=2.4ghz", "band", "2.4GHz"},
      {"band=800MHz", "band", "800MHz"},
      {"bandwidth=10m", "bandwidth", "10M"},
      {"uart-baud=128000", "uart-baud", "128000"},
      {"key=482913", "key", "482913"},
      {"key=OFF", "key", "off"},
      {"channel=2421", "channel", "2421"},
      {"channel=Hopping", "channel", "hopping"},
      {"mode=TX", "mode", "tx"},
      {"mode=repeater", "mode", "repeater"},
      {"mode=p2p", "mode", "p2p"},
  };
  for (const WordCase& c : cases) {
    std::string error;
    const auto choices = ParseChoices({c.word}, error);
    ASSERT_TRUE(choices) << c.word << ": " << error;
    ASSERT_EQ(choices->size(), 1u);
    EXPECT_EQ((*choices)[0].key, c.key) << c.word;
    EXPECT_EQ((*choices)[0].value, c.value) << c.word;
  }
}

TEST(SettingWords, RefusesWhatTheDialogRefusesAndNamesTheSetting) {
  // The message must name the setting at fault. A word without = is refused for its form, while
  // power= has the form but an empty value. The key with a blank is six characters long, so length
  // alone must not let it pass.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"power=Max", "invalid power"},
      {"power=", "invalid power"},
      {"band=5GHz", "invalid band"},
      {"bandwidth=15M", "invalid bandwidth"},
      {"uart-baud=115201", "invalid uart-baud"},
      {"key=012345", "invalid key"},   // starts with 0: below 100000
      {"key=12345", "invalid key"},    // five digits
      {"key=1234567", "invalid key"},  // seven
      {"key=12345a", "invalid key"},
      {"key= 12345", "invalid key"},
      {"channel=2420", "invalid channel"},  // no channel of any plan row
      {"channel=0", "invalid channel"},
      {"mode=slave", "invalid mode"},
      {"colour=red", "unknown setting"},
      {"power", "expected setting=value"},
  };
  for (const auto& [word, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseChoices({word}, error)) << word;
    EXPECT_NE(error.find(message), std::string::npos) << word << ": " << error;
  }
}

TEST(SettingWords, AnInvalidCodeIsNotRepeatedInTheMessage) {
  std::string error;
  EXPECT_FALSE(ParseChoices({"key=98765x"}, error));
  // Looks for the digits without the x, so a message quoting just part of the code fails too.
  EXPECT_EQ(error.find("98765"), std::string::npos) << error;
}

TEST(SettingWords, ASettingGivenTwiceIsRefused) {
  std::string error;
  // The two values differ, so this also shows that the later one does not simply win.
  EXPECT_FALSE(ParseChoices({"power=Low", "power=High"}, error));
  EXPECT_NE(error.find("twice"), std::string::npos);
}

// ParseChoices takes a channel that is in any row of the plan; this is the narrower check against
// one row. Channel 2421 fits 10M but not 5M, 2411 fits both 3M and 5M, and an empty channel fits
// nothing.
TEST(SettingWords, AChannelFitsOnlyThePlanRowOfItsBandAndBandwidth) {
  struct FitCase {
    const char* channel;
    const char* band;
    const char* bandwidth;
    bool fits;
  };
  const std::vector<FitCase> cases{
      {"2421", "2.4GHz", "10M", true}, {"2421", "2.4GHz", "5M", false},
      {"2411", "2.4GHz", "3M", true},  {"2411", "2.4GHz", "5M", true},
      {"2441", "2.4GHz", "20M", true}, {"816", "800MHz", "20M", true},
      {"816", "1.4GHz", "20M", false}, {"1442", "1.4GHz", "10M", true},
      {"1442", "1.4GHz", "3M", false}, {"", "2.4GHz", "10M", false},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(ChannelFits(c.channel, c.band, c.bandwidth), c.fits)
        << c.channel << " " << c.band << " " << c.bandwidth;
  }
}

}  // namespace
}  // namespace tolvane::cli
