#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/words/SettingRows.h"

// The command line's words for the module's settings and their values. A value is written as
// the dialog shows it ("High", "2.4GHz", "10M", "57600", a channel's display text "2421"), so
// what `read` prints is what `set` takes; a few settings the dialog shows with option buttons
// have words of their own ("off", "hopping", "p2p", "tx", "repeater").
namespace tolvane::cli {

// The settings' words and their rows are in SettingRows.h.

inline constexpr std::string_view kModelStandard = "standard";
inline constexpr std::string_view kModelCompact = "compact";

// How an encryption code is printed unless the user asked to see it (`--with-key`).
inline constexpr std::string_view kMaskedKey = "******";
// "key=-" on the command line: the code comes from standard input instead, so that it does not
// show in the process list.
inline constexpr std::string_view kValueFromInput = "-";

// One setting to change, its value as the dialog's control shows it.
struct SettingChoice {
  std::string key;
  std::string value;
};

// Reads "key=value" words: each key once, each value one the setting can take (case does not
// matter). A channel is only checked against the channel plan as a whole here; which band and
// bandwidth it must fit is known once the module has been read (see ChannelFits). Returns the
// choices, or nothing with `error` naming the first bad word.
std::optional<std::vector<SettingChoice>> ParseChoices(const std::vector<std::string>& words,
                                                       std::string& error);

// Whether `words` ask for the code from standard input ("key=-").
bool AsksKeyFromInput(const std::vector<std::string>& words);
// Puts `code` (a line read for "key=-") in place of "key=-" in `words`.
void PutKeyFromInput(std::vector<std::string>& words, std::string_view code);

// `value` of setting `key` as it may be printed: an encryption code is masked unless
// `withKey`.
std::string ShownValue(std::string_view key, const std::string& value, bool withKey);

// One value checked and written the way the dialog's control shows it; nothing when the
// setting cannot take it (`error` says why).
std::optional<std::string> CanonicalValue(std::string_view key, std::string_view value,
                                          std::string& error);

// Whether `channelText` is a channel of the plan for `bandText` ("2.4GHz") and
// `bandwidthText` ("10M"): one the dialog's fixed-frequency list offers there and its Set
// button accepts.
bool ChannelFits(std::string_view channelText, std::string_view bandText,
                 std::string_view bandwidthText);

// The word of the fixed channel `value` (in 100 kHz units) in the plan for `bandText` and
// `bandwidthText`, as the dialog's list shows it ("2421"); empty when that plan has no such
// channel or either is unknown (empty).
std::string ChannelWord(int value, std::string_view bandText, std::string_view bandwidthText);

// "one of Low, Middle, High" for the setting's values.
std::string AllowedValues(std::string_view key);

}  // namespace tolvane::cli
