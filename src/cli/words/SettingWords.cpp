/*
 * Checks the setting=value words of a command line and turns each value into the text the dialog's
 * controls use. ParseChoices splits the words and hands each value to CanonicalValue, which
 * matches it against the setting's listed values, the key codes or the channel plan. That channel
 * check spans every band and bandwidth, so ChannelFits is the narrower test once both are known.
 * ChannelWord goes the other way, from a channel number to its text. PutKeyFromInput rewrites the
 * words themselves, so it has to run before ParseChoices copies the values out of them.
 */
#include "cli/words/SettingWords.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "cli/text/Quoted.h"
#include "model/ParamTables.h"

namespace tolvane::cli {
namespace {

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, and a plain char above
           // 127 may be negative; hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns the list's own spelling instead of the user's: with "High" in the list, "hIGH" gives
// "High".
std::optional<std::string> Pick(std::span<const std::string_view> texts, std::string_view value) {
  for (const std::string_view text : texts) {
    if (SameWord(text, value)) return std::string(text);
  }
  return std::nullopt;
}

std::string Joined(std::span<const std::string_view> texts) {
  std::string joined;
  for (const std::string_view text : texts) {
    if (!joined.empty()) joined += ", ";
    joined += text;
  }
  return joined;
}

// Case counts here, unlike in Pick, so the caller must pass the text in the table's spelling.
int IndexOfText(std::span<const std::string_view> texts, std::string_view value) {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == value) return static_cast<int>(i);
  }
  return -1;
}

// The dialog's rule for a fixed channel: the plan's channel at some slot of the list.
bool InPlanRow(std::string_view text, int band, int bandwidthMHz) {
  for (int index = 0; index < kChannelSlots; ++index) {
    const Channel channel = ChannelAt(band, bandwidthMHz, index);
    // A channel value of 0 marks a slot without a channel, so its text is not compared.
    if (channel.value != 0 && channel.text == text) return true;
  }
  return false;
}

// Every channel of the plan, in any band and bandwidth.
bool InSomePlanRow(std::string_view text) {
  // Bands are numbered from 1, so the last one equals the size of the plan.
  for (int band = 1; band <= static_cast<int>(kChannelPlan.size()); ++band) {
    for (const int mhz : kBandwidthMHz) {
      if (InPlanRow(text, band, mhz)) return true;
    }
  }
  return false;
}

// The band number and bandwidth in MHz that `bandText` and `bandwidthText` name.
struct BandAndWidth {
  int band = 0;
  int bandwidthMHz = 0;
};
std::optional<BandAndWidth> BandAndWidthOf(std::string_view bandText,
                                           std::string_view bandwidthText) {
  // The first text is band 1. An unknown text gives -1, which becomes 0 here and fails the test
  // for band < 1.
  const int band = IndexOfText(kBandTexts, bandText) + 1;
  const int bandwidthIndex = IndexOfText(kBandwidthTexts, bandwidthText);
  if (band < 1 || bandwidthIndex < 0) return std::nullopt;
  // The position of the bandwidth's text picks its number, so kBandwidthTexts and kBandwidthMHz
  // must stay in the same order.
  return BandAndWidth{band, kBandwidthMHz[static_cast<size_t>(bandwidthIndex)]};
}

std::string KeyFromInputWord() {
  return std::string(kKeyWord) + "=" + std::string(kValueFromInput);
}

}  // namespace

std::string AllowedValues(std::string_view key) {
  const SettingRow* row = FindSettingRow(key);
  if (row == nullptr) return {};
  if (!row->values.empty()) return "one of " + Joined(row->values);
  if (row->kind == SettingKind::Key) {
    return "off, or six digits from " + std::to_string(kMinKeyCode) + " to " +
           std::to_string(kMaxKeyCode);
  }
  // Reached by any row that has no listed values and is not a key; a new kind of setting like that
  // needs a branch of its own above.
  return "hopping, or a channel of the plan such as 2421";
}

std::optional<std::string> CanonicalValue(std::string_view key, std::string_view value,
                                          std::string& error) {
  const SettingRow* row = FindSettingRow(key);
  if (row == nullptr) {
    error =
        "unknown setting \"" + std::string(key) + "\" (settings: " + Joined(kSettingWords) + ")";
    return std::nullopt;
  }
  // Stays empty until a check accepts the value, and `error` is written only if none does.
  std::optional<std::string> picked;
  if (!row->values.empty()) picked = Pick(row->values, value);
  if (row->kind == SettingKind::Key) {
    if (SameWord(value, kKeyOff)) picked = std::string(kKeyOff);
    if (IsValidKeyCode(value)) picked = std::string(value);
  }
  if (row->kind == SettingKind::Channel) {
    if (SameWord(value, kHopping)) picked = std::string(kHopping);
    if (InSomePlanRow(value)) picked = std::string(value);
  }
  if (!picked) {
    // The code is not repeated in the message: it may be a mistyped secret.
    const std::string shown =
        row->kind == SettingKind::Key ? std::string("the code given") : Quoted(value);
    error = "invalid " + std::string(key) + ": " + shown + " (" + AllowedValues(key) + ")";
  }
  return picked;
}

std::optional<std::vector<SettingChoice>> ParseChoices(const std::vector<std::string>& words,
                                                       std::string& error) {
  std::vector<SettingChoice> choices;
  for (const std::string& word : words) {
    // Only the first '=' splits the word: "a=b=c" gives the key "a" and the value "b=c".
    const size_t equals = word.find('=');
    if (equals == std::string::npos) {
      error = "expected setting=value, got \"" + word + "\"";
      return std::nullopt;
    }
    const std::string key = word.substr(0, equals);
    for (const SettingChoice& earlier : choices) {
      if (earlier.key == key) {
        error = "setting \"" + key + "\" given twice";
        return std::nullopt;
      }
    }
    std::optional<std::string> value =
        CanonicalValue(key, std::string_view(word).substr(equals + 1), error);
    // One bad value drops the choices already collected, so the caller gets all of them or none.
    if (!value) return std::nullopt;
    choices.push_back({key, *value});
  }
  return choices;
}

bool ChannelFits(std::string_view channelText, std::string_view bandText,
                 std::string_view bandwidthText) {
  const std::optional<BandAndWidth> plan = BandAndWidthOf(bandText, bandwidthText);
  return plan && InPlanRow(channelText, plan->band, plan->bandwidthMHz);
}

std::string ChannelWord(int value, std::string_view bandText, std::string_view bandwidthText) {
  const std::optional<BandAndWidth> plan = BandAndWidthOf(bandText, bandwidthText);
  // 0 stands for an empty slot, so searching for it could hit a slot that holds no channel.
  if (!plan || value == 0) return {};
  for (int index = 0; index < kChannelSlots; ++index) {
    const Channel channel = ChannelAt(plan->band, plan->bandwidthMHz, index);
    if (channel.value == value) return std::string(channel.text);
  }
  return {};
}

bool AsksKeyFromInput(const std::vector<std::string>& words) {
  return std::find(words.begin(), words.end(), KeyFromInputWord()) != words.end();
}

void PutKeyFromInput(std::vector<std::string>& words, std::string_view code) {
  for (std::string& word : words) {
    // The code goes in unchecked; ParseChoices validates it later like a typed one.
    if (word == KeyFromInputWord()) word = std::string(kKeyWord) + "=" + std::string(code);
  }
}

std::string ShownValue(std::string_view key, const std::string& value, bool withKey) {
  // An empty value and the off word reveal no code, so they are printed as they are.
  const bool code = IsCodeSetting(key) && !value.empty() && value != kKeyOff;
  return code && !withKey ? std::string(kMaskedKey) : value;
}

}  // namespace tolvane::cli
