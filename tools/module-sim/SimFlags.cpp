/*
 * Turns the simulator's command line into a SimConfig. ParseSimFlags looks each argument up in the
 * table kFlags, works out where its value comes from and hands that value to the entry's apply
 * function, which checks it and stores it in the config. The setters share one convention: an
 * empty string means success, anything else is the rest of an error sentence that begins with the
 * flag's name. Settings that depend on one another are checked together after the last argument,
 * so flags may come in any order.
 */
#include "module-sim/SimFlags.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "module-sim/FirmwareTables.h"
#include "module-sim/ModuleSettings.h"

namespace tolvane {

namespace {

// Ten digits long, so it stays within the twelve that Number accepts.
constexpr long long kMaxFloodBytes = 1LL << 30;
// A day is 86,400,000 ms, which fits the int fields that SetNumber writes.
constexpr long long kMaxMilliseconds = 24LL * 3600 * 1000;

// Reads plain decimal digits only: a sign, a space or a trailing letter gives nullopt, as does a
// value outside low..high. Leading zeros are accepted, so "007" is 7.
std::optional<long long> Number(std::string_view text, long long low, long long high) {
  // With at most twelve digits the value stays below 10^12, so the sum below cannot overflow
  // before the range check.
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Builds the error without the flag's name, which ParseSimFlags puts in front: --power takes 1, 2
// or 3 (got "7").
std::string Expected(std::string_view what, std::string_view got) {
  return "takes " + std::string(what) + " (got \"" + std::string(got) + "\")";
}

// Sets `target` from a number in low..high; the error names the range.
std::string SetNumber(int& target, std::string_view text, long long low, long long high,
                      std::string_view what) {
  // On failure `target` keeps its old value. The cast below loses nothing as long as callers pass
  // bounds that fit an int.
  const std::optional<long long> value = Number(text, low, high);
  if (!value) return Expected(what, text);
  target = static_cast<int>(*value);
  return {};
}

// Returns -1 for a character that is no hex digit, so callers can test the sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sets `target` from text in which "\xHH" stands for any byte (a NUL or line noise).
std::string SetBytes(std::string& target, std::string_view text) {
  // Collected apart from `target`, so that a bad escape halfway through leaves the old text whole.
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash before anything but "x" is copied as it stands. To get a literal "\x" into the
    // text, write the backslash itself as a byte: "\x5cx".
    if (text.substr(i, 2) != "\\x") {
      bytes += text[i];
      continue;
    }
    // The bound makes sure both digits exist, and the second is read only when the first was
    // valid. "\x1b" gives 1 * 16 + 11 = 27; the loop then skips three characters here and one in
    // its own step, four in all.
    const int high = i + 3 < text.size() ? HexDigit(text[i + 2]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 3]) : -1;
    if (low < 0) return Expected("text with \\xHH for a byte", text);
    bytes += static_cast<char>(high * 16 + low);
    i += 3;
  }
  // Empty text is refused because an empty versionText means the model's own version.
  if (bytes.empty()) return Expected("some text", text);
  target = std::move(bytes);
  return {};
}

std::string SetBandwidthMHz(SimConfig& c, std::string_view text) {
  // The unit is optional: "20", "20M" and "20MHz" all leave "20". The view is cut, not the text,
  // so the error can still quote what was typed.
  std::string_view digits = text;
  if (digits.ends_with("MHz")) digits.remove_suffix(3);
  if (digits.ends_with("M")) digits.remove_suffix(1);
  const std::optional<long long> mhz = Number(digits, 1, 20);
  // Code 0 covers both text that is no number and a width for which there is no code; both end in
  // the same error.
  const int code = mhz ? firmware::BandwidthCodeFor(static_cast<int>(*mhz)) : 0;
  if (code != 0) {
    c.settings.bandwidthCode = code;
    return {};
  }
  return Expected("3, 5, 10 or 20 (MHz)", text);
}

std::string SetBandwidthCode(SimConfig& c, std::string_view text) {
  const std::optional<long long> code = Number(text, 1, 5);
  // The range alone would let every number from 1 to 5 through; the table lookup, which yields 0
  // for a code it has no width for, turns away the gaps.
  if (!code || firmware::BandwidthMHz(static_cast<int>(*code)) == 0) {
    return Expected("a wire code 1, 2, 3 or 5", text);
  }
  c.settings.bandwidthCode = static_cast<int>(*code);
  return {};
}

std::string SetUartBaud(SimConfig& c, std::string_view text) {
  // These bounds only keep the number small enough for the cast; IsUartRate decides which rates
  // exist.
  const std::optional<long long> rate = Number(text, 1, 1000000);
  if (!rate || !firmware::IsUartRate(static_cast<int>(*rate))) {
    return Expected("one of 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000", text);
  }
  c.settings.uartBaud = static_cast<int>(*rate);
  return {};
}

std::string SetKey(SimConfig& c, std::string_view text) {
  // An empty key is how the settings express that encryption is off.
  if (text == "off") {
    c.settings.key.clear();
    return {};
  }
  // The length is checked as well as the range because Number ignores leading zeros: "0123456"
  // reads as 123456, which is in range, but has seven characters. The key is then stored as text,
  // not as a number.
  if (text.size() != 6 || !Number(text, 100000, 999999)) {
    return Expected("a six-digit code 100000..999999 or \"off\"", text);
  }
  c.settings.key = std::string(text);
  return {};
}

std::string SetFixed(SimConfig& c, std::string_view text) {
  if (text == "hopping") {
    // Only the mode changes; a channel number set earlier stays in fixedChannel, unused while
    // fixedMode is false.
    c.settings.fixedMode = false;
    return {};
  }
  const std::optional<long long> value = Number(text, 1, 99999);
  if (!value) return Expected("a channel in 100 kHz units (e.g. 24415) or \"hopping\"", text);
  c.settings.fixedMode = true;
  c.settings.fixedChannel = static_cast<int>(*value);
  return {};  // checked against the plan once band and bandwidth are known
}

std::string SetModel(SimConfig& c, std::string_view text) {
  const std::optional<ModuleModel> model = ModelFromName(text);
  if (!model) return Expected("standard, compact, ground or legacy", text);
  c.settings.model = *model;
  return {};
}

std::string SetAround(Around& target, std::string_view text) {
  // Empty text is what a bare "--junk" or "--nul" passes, so the flag alone means both sides.
  if (text.empty() || text == "around") {
    target = Around::Both;
  } else if (text == "before") {
    target = Around::Before;
  } else if (text == "after") {
    target = Around::After;
  } else {
    return Expected("before, after or around", text);
  }
  return {};
}

std::string SetCut(Cut& target, std::string_view text) {
  // A bare "--split" arrives as empty text and cuts in the middle.
  if (text.empty() || text == "middle") {
    target = Cut::Middle;
  } else if (text == "line") {
    target = Cut::AfterFirstLine;
  } else {
    return Expected("middle or line", text);
  }
  return {};
}

// Takes the text as it is, without checking that the module knows such a command. A second use of
// a flag that sets a single command replaces the first.
std::string SetCommand(std::string& target, std::string_view text) {
  if (text.empty()) return "takes a command, e.g. AT^GCHN";
  target = std::string(text);
  return {};
}

// Appends, so a repeated flag adds to the list instead of replacing it. Going through SetCommand
// gives it the same refusal of empty text.
std::string AddCommand(std::vector<std::string>& list, std::string_view text) {
  std::string command;
  std::string error = SetCommand(command, text);
  if (error.empty()) list.push_back(std::move(command));
  return error;
}

std::string SetFlood(SimFaults& f, std::string_view text) {
  // Starts at 1 because floodBytes 0 is the state without a flood.
  const std::optional<long long> bytes = Number(text, 1, kMaxFloodBytes);
  if (!bytes) return Expected("a byte count 1.." + std::to_string(kMaxFloodBytes), text);
  f.floodBytes = static_cast<size_t>(*bytes);
  return {};
}

// A channel of the plan for some band and bandwidth.
bool IsChannelOfAnyRow(int value) {
  // Bands are numbered from 1, so the count of names is itself the last band. Each band is tried
  // with each bandwidth, since the plan's channels depend on both.
  for (int band = 1; band <= static_cast<int>(firmware::kBandNames.size()); ++band) {
    for (const firmware::BandwidthEntry& bandwidth : firmware::kBandwidths) {
      if (IsPlanChannel(band, bandwidth.code, value)) return true;
    }
  }
  return false;
}

// Tells ParseSimFlags where a value may come from. Value accepts "--flag=v" or the next argument;
// OptionalValue accepts only the "=" form, so in "--split line" the word "line" is read as a flag
// of its own and fails.
enum class Takes { Nothing, Value, OptionalValue };

// One row of the flag table. `apply` is a plain function pointer, so a row can hold a named setter
// or a lambda, but the lambda must capture nothing.
struct Flag {
  std::string_view name;
  Takes takes;
  std::string (*apply)(SimConfig&, std::string_view);
};

// The array's size is deduced, so a new flag needs just a row here for parsing. Its help text is
// separate and has to be added to SimUsage by hand.
const std::array kFlags{
    Flag{"--com", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // The message spells out the two limits, so it has to change along with the constants.
           return SetNumber(c.comNumber, v, kMinSimComNumber, kMaxSimComNumber,
                            "a COM number 1281..2048");
         }},
    Flag{"--port-dir", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // Both returns name std::string because a lambda without a stated return type must
           // deduce the same one each time, and it has to match what `apply` returns.
           if (v.empty()) return std::string("takes a directory");
           c.portDirectory = std::string(v);
           return std::string();
         }},
    Flag{"--model", Takes::Value, SetModel},
    Flag{"--uart-baud", Takes::Value, SetUartBaud},
    Flag{"--power", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.settings.power, v, 1, 3, "1, 2 or 3");
         }},
    Flag{"--band", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.settings.band, v, 1, 3, "1 (800 MHz), 2 (1.4 GHz) or 3 (2.4 GHz)");
         }},
    Flag{"--bandwidth", Takes::Value, SetBandwidthMHz},
    Flag{"--bandwidth-code", Takes::Value, SetBandwidthCode},
    Flag{"--key", Takes::Value, SetKey},
    Flag{"--fixed", Takes::Value, SetFixed},
    Flag{"--work-mode", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.settings.workMode, v, 1, 3, "1, 2 or 3");
         }},
    Flag{"--delay-ms", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.faults.answerDelayMs, v, 0, kMaxMilliseconds, "milliseconds");
         }},
    Flag{"--silent", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.faults.silent = true;
           return std::string();
         }},
    Flag{"--silent-on", Takes::Value,
         [](SimConfig& c, std::string_view v) { return AddCommand(c.faults.silentOn, v); }},
    Flag{"--hold-on", Takes::Value,
         [](SimConfig& c, std::string_view v) { return AddCommand(c.faults.holdOn, v); }},
    Flag{"--boot-seconds", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // The range is checked in seconds while the field holds milliseconds: 5 is stored first
           // and then becomes 5000. The largest value, 86400, becomes 86,400,000 and still fits an
           // int.
           std::string error = SetNumber(c.faults.bootMs, v, 0, kMaxMilliseconds / 1000, "seconds");
           c.faults.bootMs *= 1000;
           return error;
         }},
    Flag{"--split", Takes::OptionalValue,
         [](SimConfig& c, std::string_view v) { return SetCut(c.faults.split, v); }},
    Flag{"--split-gap-ms", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.faults.splitGapMs, v, 0, kMaxMilliseconds, "milliseconds");
         }},
    Flag{"--split-held", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.faults.splitHeld = true;
           return std::string();
         }},
    Flag{"--chunks", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // The smallest count is 2, as a single write is how an answer goes out without this
           // fault.
           return SetNumber(c.faults.chunks, v, 2, 1000, "a number of writes 2..1000");
         }},
    Flag{"--chunk-gap-ms", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.faults.chunkGapMs, v, 0, kMaxMilliseconds, "milliseconds");
         }},
    Flag{"--echo", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.faults.echo = true;
           return std::string();
         }},
    Flag{"--junk", Takes::OptionalValue,
         [](SimConfig& c, std::string_view v) { return SetAround(c.faults.junk, v); }},
    Flag{"--nul", Takes::OptionalValue,
         [](SimConfig& c, std::string_view v) { return SetAround(c.faults.nul, v); }},
    Flag{"--flood", Takes::Value,
         [](SimConfig& c, std::string_view v) { return SetFlood(c.faults, v); }},
    Flag{"--flood-after", Takes::Value,
         [](SimConfig& c, std::string_view v) { return SetCommand(c.faults.floodTrigger, v); }},
    Flag{"--garble", Takes::Value,
         [](SimConfig& c, std::string_view v) { return AddCommand(c.faults.garbleOn, v); }},
    Flag{"--refuse", Takes::Value,
         [](SimConfig& c, std::string_view v) { return AddCommand(c.faults.refuseOn, v); }},
    Flag{"--refuse-quoting", Takes::Value,
         [](SimConfig& c, std::string_view v) { return AddCommand(c.faults.refuseQuotingOn, v); }},
    Flag{"--key-unquoted", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.faults.keyUnquoted = true;
           return std::string();
         }},
    Flag{"--stale-channel", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.faults.staleChannel = true;
           return std::string();
         }},
    Flag{"--version-text", Takes::Value,
         [](SimConfig& c, std::string_view v) { return SetBytes(c.faults.versionText, v); }},
    Flag{"--hangup-after", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // Starts at 1 because 0 in this field means that the line never drops.
           return SetNumber(c.faults.hangupAfterCommands, v, 1, 1000000, "a command count");
         }},
    Flag{"--hangup-linger-ms", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.faults.hangupLingerMs, v, 0, kMaxMilliseconds, "milliseconds");
         }},
    Flag{"--hangup-on", Takes::Value,
         [](SimConfig& c, std::string_view v) { return SetCommand(c.faults.hangupOn, v); }},
    Flag{"--return-after-ms", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           // Zero is a real delay here. Staying down is the negative default, which cannot be
           // typed since Number takes no sign.
           return SetNumber(c.faults.returnAfterMs, v, 0, kMaxMilliseconds, "milliseconds");
         }},
    Flag{"--unlink-after", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetCommand(c.faults.unlinkAfterAnswerTo, v);
         }},
    Flag{"--faults-from", Takes::Value,
         [](SimConfig& c, std::string_view v) {
           return SetNumber(c.faults.faultsFromCommand, v, 1, 1000000, "a command count");
         }},
    Flag{"--no-uart-pace", Takes::Nothing,
         [](SimConfig& c, std::string_view) {
           c.uartPace = false;
           return std::string();
         }},
};

// Names must match exactly, with no abbreviations; nullptr means there is no such flag.
const Flag* FindFlag(std::string_view name) {
  for (const Flag& flag : kFlags) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

}  // namespace

// Applies the arguments from left to right, so a later flag overrides an earlier one except where
// it adds to a list. It stops at the first error, leaving in the config whatever was applied
// before it; callers need to look at `help` and `error` before using the config.
SimFlags ParseSimFlags(const std::vector<std::string>& args) {
  SimFlags result;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Arguments after this one are not looked at, so an error further on does not hide the help.
    // As a flag's separate value it is not recognised: "--port-dir --help" names a directory.
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    // The split is at the first "=", so a value may contain more of them: "--silent-on=AT^SPWR=2"
    // gives the value "AT^SPWR=2". Without one, `equals` is npos and substr returns the whole
    // argument as the name.
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const Flag* flag = FindFlag(name);
    if (!flag) {
      result.error = "unknown flag \"" + std::string(arg) + "\" (see --help)";
      return result;
    }
    std::string_view value;
    // Kept apart from the value itself, because "--flag=" gives an empty value that was still
    // written inline and must not pull in the next argument.
    const bool inlineValue = equals != std::string_view::npos;
    if (inlineValue) value = arg.substr(equals + 1);
    if (flag->takes == Takes::Nothing && inlineValue) {
      result.error = std::string(name) + " takes no value";
      return result;
    }
    if (flag->takes == Takes::Value && !inlineValue) {
      if (i + 1 == args.size()) {
        result.error = std::string(name) + " needs a value";
        return result;
      }
      // Stepping `i` keeps the loop from reading the value as a flag. The next argument is taken
      // whatever it looks like, leading dashes included.
      value = args[++i];
    }
    if (std::string error = flag->apply(result.config, value); !error.empty()) {
      result.error = std::string(name) + " " + error;
      return result;
    }
  }
  // This waits until all flags are in, because a channel can only be judged once band and
  // bandwidth are final: "--fixed" may come before "--band".
  if (std::string problem = SettingsProblem(result.config.settings); !problem.empty()) {
    // A module whose channel stays behind on a band change may be on another band's channel.
    const ModuleSettings& s = result.config.settings;
    const bool staleButPlanned =
        result.config.faults.staleChannel && s.fixedMode && IsChannelOfAnyRow(s.fixedChannel);
    // With the channel excused, the other settings still have to fit. Checking a hopping copy
    // takes the channel out of the question, and a problem that remains there lets the first one
    // be reported. The copy is then dropped, so the config keeps its fixed channel.
    ModuleSettings hopping = s;
    hopping.fixedMode = false;
    if (!staleButPlanned || !SettingsProblem(hopping).empty()) {
      result.error = "the module's settings do not fit together: " + problem;
    }
  }
  return result;
}

// Written by hand and not derived from kFlags. It repeats the defaults and limits of SimConfig,
// SimFaults and the setters above, such as COM 2000 and the 250 ms and 300 ms waits, so a change
// to one of those needs a change here too.
std::string SimUsage() {
  // A raw string, so "\xHH" is printed as written and line breaks count as they stand; the text
  // begins on this line to avoid a blank first one.
  return R"(Usage: tolvane-module-sim [flags]

A simulated radio module on a pseudo-terminal, linked as a COM port for Tolvane Assistant.
Runs until interrupted (Ctrl-C or SIGTERM) and removes its link on the way out.

Line:
  --com N                 COM number, 1281..2048 (default 2000)
  --port-dir DIR          where the comN link goes (default: the per-user port directory)
  --no-uart-pace          answers land whole at once instead of at the UART's pace
Module:
  --model NAME            standard, compact, ground or legacy (default standard)
  --uart-baud RATE        9600 14400 19200 38400 56000 57600 115200 128000 (default 115200)
  --power N               1..3 (default 2)
  --band N                1 = 800 MHz, 2 = 1.4 GHz, 3 = 2.4 GHz (default 3)
  --bandwidth MHZ         3, 5, 10 or 20 (default 20)
  --bandwidth-code CODE   the same as a wire code: 1, 2, 3 or 5
  --key CODE|off          six-digit encryption code, or off (default off)
  --fixed VALUE|hopping   fixed channel in 100 kHz units, from the channel plan (default hopping)
  --work-mode N           1 point to point, 2 repeater Tx, 3 repeater Repeater (default 1)
Faults:
  --delay-ms N            answer N ms after each command
  --silent                answer nothing at all
  --silent-on CMD         answer nothing to CMD (repeatable; AT^SPWR matches AT^SPWR=2)
  --hold-on CMD           keep the answer to CMD until the next command comes (repeatable)
  --boot-seconds N        answer "Booting" to everything for the first N seconds
  --split[=WHERE]         send each answer in two writes, 250 ms apart, cut in the middle
                          (default) or after its first line of text (line)
  --split-gap-ms N        the time between the two writes of a split answer
  --split-held            hold the second write back until the next command arrives
  --chunks N              send each answer (each half of a split one) in N writes
  --chunk-gap-ms N        the time between those writes (default 30)
  --echo                  send each command back before its answer
  --junk[=WHERE]          junk bytes before, after or around (default) each answer
  --nul[=WHERE]           NUL bytes before, after or around (default) each answer
  --flood BYTES           send BYTES of junk once, after the answer to the first "+++"
  --flood-after CMD       the command that sets off the flood instead of "+++"
  --garble CMD            answer CMD with text that carries no token (repeatable)
  --refuse CMD            answer CMD "ERROR" and do not carry it out (repeatable)
  --refuse-quoting CMD    answer CMD "ERROR: <its value> not accepted", not carrying it out
  --key-unquoted          answer AT^GKEY with the code bare, without its quotes
  --stale-channel         leave a fixed channel where it is when the band or bandwidth
                          changes (and take --fixed with a channel of any band)
  --version-text TEXT     answer AT^GVER with TEXT as the version (\xHH: any byte)
  --hangup-after N        drop the line 300 ms after the answer to the Nth command
  --hangup-linger-ms N    the time between that answer and the drop
  --hangup-on CMD         drop the line when CMD arrives, without answering it
  --return-after-ms M     come back M ms after a drop, on a new pseudo-terminal
  --unlink-after CMD      remove the port's link once CMD is answered; the line stays up
  --faults-from N         the answer faults start at the Nth command; those before are
                          answered plainly
  --help                  this text
)";
}

}  // namespace tolvane
