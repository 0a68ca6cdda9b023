/*
 * Plays the module's side of the command dialogue: one complete command goes in, the full answer
 * text comes out, and the settings change on the way. Answer tracks whether config mode is on and
 * passes commands on only while it is. From there a command goes to the set or the read branch,
 * and both work on the same settings, so a later read reports what an earlier set stored. Setters
 * check their argument before they change anything, so a refused command leaves the settings as
 * they were.
 */
#include "module-sim/ModuleResponder.h"

#include <algorithm>
#include <optional>

#include "module-sim/FirmwareTables.h"

namespace tolvane {

namespace {

constexpr std::string_view kEnterConfig = "\r\nEnter Config Mode\r\n";
constexpr std::string_view kExitConfig = "\r\nExit Config Mode\r\n";
constexpr std::string_view kOk = "\r\nOK\r\n";
constexpr std::string_view kError = "\r\nERROR\r\n";
// Working-mode answers: units without modes name why; the others name their mode.
constexpr std::string_view kNotAirUnit = "KTZ";
constexpr std::string_view kUnsupported = "UNSUPPORT";
constexpr std::string_view kMaster = "Master";
constexpr std::string_view kSlave = "Slave";
constexpr std::string_view kRepeater = "Repeater";
// The bounds admit six-digit codes whose first digit is not zero.
constexpr int kMinKey = 100000;
constexpr int kMaxKey = 999999;

// A plain decimal number as the module's parser takes it: digits only, nothing else.
std::optional<int> StrictNumber(std::string_view text) {
  // Nine digits at most keep the sum below within an int, as 999999999 still fits.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Both bounds are included. Leading zeros pass, so "003" counts as 3; a caller that cares about
// the length must check it separately.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
  const std::optional<int> value = StrictNumber(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// "\r\n<name>:<value>\r\nOK\r\n", the shape of most read answers.
std::string Reading(std::string_view name, std::string_view value) {
  std::string text = "\r\n";
  text.append(name).append(":").append(value).append("\r\nOK\r\n");
  return text;
}

// A band outside the table is reported as its bare number instead of indexing past the names: 3
// gives "2.4GHz", 7 would give "7".
std::string BandText(int band) {
  if (!firmware::IsBand(band)) return std::to_string(band);
  return std::string(firmware::kBandNames[static_cast<size_t>(band - 1)]);
}

}  // namespace

std::string ModuleResponder::Answer(std::string_view command) {
  if (!configMode_) {
    // Outside config mode everything but "+++" yields an empty string, which stands for no answer
    // at all, not for an error.
    if (command != "+++") return {};
    configMode_ = true;
    return std::string(kEnterConfig);
  }
  return ConfigAnswer(command);
}

std::string ModuleResponder::ConfigAnswer(std::string_view command) {
  // Config mode is already on here, so a repeated "+++" is refused and the mode stays on until
  // "ATE".
  if (command == "+++") return std::string(kError);
  if (command == "ATE") {
    configMode_ = false;
    return std::string(kExitConfig);
  }
  // The prefix alone selects the set branch, so a read command beginning with "AT^S" would not
  // reach ReadAnswer. The argument is everything after the first '=' and may be empty, which the
  // number parser refuses.
  if (command.starts_with("AT^S")) {
    const size_t equals = command.find('=');
    if (equals == std::string_view::npos) return std::string(kError);
    return SetAnswer(command.substr(0, equals), command.substr(equals + 1));
  }
  return ReadAnswer(command);
}

std::string ModuleResponder::ReadAnswer(std::string_view command) const {
  const ModuleSettings& s = settings_;
  if (command == "AT^GVER") return Reading("^GVER", VersionText(s.model));
  if (command == "AT^GPWR") return Reading("^GPWR", std::to_string(s.power));
  if (command == "AT^GCHN") return Reading("^GCHN", BandText(s.band));
  if (command == "AT^GBR") {
    const std::string rate = std::to_string(s.uartBaud);
    // The compact model labels its port, as in "^GBR:UART1: 115200"; the others give the bare
    // rate.
    return Reading("^GBR", s.model == ModuleModel::Compact ? "UART1: " + rate : rate);
  }
  if (command == "AT^GKEY") {
    // An empty key means that encryption is off, and the answer then carries the model's own code
    // for that state.
    const std::string code = s.key.empty() ? std::string(EncryptionOffCodeFor(s.model)) : s.key;
    return Reading("^GKEY", "\"" + code + "\"");
  }
  if (command == "AT^GBW") return Reading("^GBW", "1," + std::to_string(s.bandwidthCode));
  if (command == "AT^GFIX") {
    // This answer is built by hand because its name, DLF, differs from the command's and has no
    // caret. On channel 24215 its first line is "DLF:1,24215".
    return s.fixedMode ? "\r\nDLF:1," + std::to_string(s.fixedChannel) + "\r\nOK\r\n"
                       : std::string("\r\nDLF:0\r\nOK\r\n");
  }
  if (command == "AT^GSDMD") return WorkModeReadAnswer();
  return std::string(kError);
}

// The model decides first and the stored mode counts for just two of them. The ground answer has
// the usual name and closing OK, while the legacy one is a bare word without either.
std::string ModuleResponder::WorkModeReadAnswer() const {
  switch (settings_.model) {
    case ModuleModel::Ground:
      return Reading("^GSDMD", kNotAirUnit);
    case ModuleModel::Legacy:
      return "\r\n" + std::string(kUnsupported) + "\r\n";
    case ModuleModel::Standard:
    case ModuleModel::Compact:
      break;
  }
  switch (settings_.workMode) {
    case 2:
      return Reading("^GSDMD", kSlave);
    case 3:
      return Reading("^GSDMD", kRepeater);
    // Mode 1 lands here, as would any value outside 1 to 3.
    default:
      return Reading("^GSDMD", kMaster);
  }
}

std::string ModuleResponder::SetAnswer(std::string_view name, std::string_view argument) {
  // The work mode builds its own answer, since some models refuse it with a word of their own
  // where the other setters give a plain OK or ERROR.
  if (name == "AT^SSMOD") return SetWorkMode(argument);
  // A name that matches none of the branches leaves this false and is answered with ERROR.
  bool done = false;
  if (name == "AT^SPWR") {
    done = SetPower(argument);
  } else if (name == "AT^SCHN") {
    done = SetBand(argument);
  } else if (name == "AT^SBR") {
    done = SetUartBaud(argument);
  } else if (name == "AT^SKEY") {
    done = SetKey(argument);
  } else if (name == "AT^SBW") {
    done = SetBandwidth(argument);
  } else if (name == "AT^SFIX") {
    done = SetHopping(argument);
  }
  return std::string(done ? kOk : kError);
}

bool ModuleResponder::SetPower(std::string_view argument) {
  const std::optional<int> power = NumberIn(argument, 1, 3);
  if (!power) return false;
  settings_.power = *power;
  return true;
}

bool ModuleResponder::SetBand(std::string_view argument) {
  if (settings_.model == ModuleModel::Compact) return false;  // its band is fixed
  const std::optional<int> band = NumberIn(argument, 1, 3);
  if (!band) return false;
  // The old band is kept because MoveFixedChannel needs the former row to find the channel's
  // position, and it reads the new band from the settings. The new value must therefore be stored
  // before the call.
  const int oldBand = settings_.band;
  settings_.band = *band;
  MoveFixedChannel(oldBand, settings_.bandwidthCode);
  return true;
}

bool ModuleResponder::SetUartBaud(std::string_view argument) {
  const std::optional<int> rate = StrictNumber(argument);
  if (!rate || !firmware::IsUartRate(*rate)) return false;
  settings_.uartBaud = *rate;
  return true;
}

bool ModuleResponder::SetKey(std::string_view argument) {
  // The model's off code is compared first, so it clears the key without having to pass the check
  // for ordinary keys.
  if (argument == EncryptionOffCodeFor(settings_.model)) {
    settings_.key.clear();
    return true;
  }
  // The length check turns away "0482913", whose value would be in range; the range turns away
  // "012345", which is six digits long but counts as 12345.
  if (argument.size() != 6 || !NumberIn(argument, kMinKey, kMaxKey)) return false;
  settings_.key = std::string(argument);
  return true;
}

bool ModuleResponder::SetBandwidth(std::string_view argument) {
  const std::optional<int> code = StrictNumber(argument);
  // Codes are not contiguous: 4 has no bandwidth and is refused, while 5 stands for 20 MHz.
  if (!code || firmware::BandwidthMHz(*code) == 0) return false;
  const int oldCode = settings_.bandwidthCode;
  settings_.bandwidthCode = *code;
  MoveFixedChannel(settings_.band, oldCode);
  return true;
}

bool ModuleResponder::SetHopping(std::string_view argument) {
  // Switching to hopping leaves the stored channel number untouched; it is just no longer
  // reported.
  if (argument == "0,0") {
    settings_.fixedMode = false;
    return true;
  }
  if (!argument.starts_with("1,")) return false;
  const std::optional<int> value = StrictNumber(argument.substr(2));
  // The channel is checked against the band and bandwidth in force now, so a sender that changes
  // those as well has to set them first.
  if (!value || !IsPlanChannel(settings_.band, settings_.bandwidthCode, *value)) return false;
  settings_.fixedMode = true;
  settings_.fixedChannel = *value;
  return true;
}

std::string ModuleResponder::SetWorkMode(std::string_view argument) {
  // The model is checked before the argument, so these two models give their word even for a
  // malformed mode.
  switch (settings_.model) {
    case ModuleModel::Ground:
      return "\r\n" + std::string(kNotAirUnit) + "\r\n";
    case ModuleModel::Legacy:
      return "\r\n" + std::string(kUnsupported) + "\r\n";
    case ModuleModel::Standard:
    case ModuleModel::Compact:
      break;
  }
  const std::optional<int> mode = NumberIn(argument, 1, 3);
  if (!mode) return std::string(kError);
  settings_.workMode = *mode;
  return std::string(kOk);
}

// Keeps a fixed channel within the plan after a band or bandwidth change by carrying over its
// position in the row. On band 3, going from 3 MHz to 10 MHz, channel 24515 is at position 2; the
// new row has two entries, so the position is capped at 1 and the channel becomes 24615.
void ModuleResponder::MoveFixedChannel(int oldBand, int oldBandwidthCode) {
  if (!settings_.fixedMode) return;
  const std::span<const int> oldRow = firmware::ChannelRow(oldBand, oldBandwidthCode);
  const std::span<const int> newRow = firmware::ChannelRow(settings_.band, settings_.bandwidthCode);
  const auto found = std::find(oldRow.begin(), oldRow.end(), settings_.fixedChannel);
  // A channel missing from the old row has no position to carry over and stays as it is. The test
  // for an empty new row also keeps the size() - 1 below from wrapping around.
  if (found == oldRow.end() || newRow.empty()) return;
  const size_t position = std::min(static_cast<size_t>(found - oldRow.begin()), newRow.size() - 1);
  settings_.fixedChannel = newRow[position];
}

}  // namespace tolvane
