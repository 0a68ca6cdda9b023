/*
 * Decides what a write would send, from the settings chosen and the module's readout, without
 * talking to the module. A chosen channel is checked against the band and bandwidth that will be
 * in force, then the choices are put in write order and compared with the values read. An unknown
 * value passes through these steps as an empty string, so it differs from any non-empty choice.
 */
#include "cli/session/ChangePlan.h"

#include <optional>

namespace tolvane::cli {
namespace {

// Takes the first match, so a key chosen twice counts once. The pointer is into `choices` and
// lives no longer than it.
const SettingChoice* Chosen(const std::vector<SettingChoice>& choices, std::string_view key) {
  for (const SettingChoice& choice : choices) {
    if (choice.key == key) return &choice;
  }
  return nullptr;
}

// The band or bandwidth that will be in force: the one chosen, else the module's.
std::string InForce(const std::vector<SettingChoice>& choices, const ModuleReadout& before,
                    std::string_view key) {
  const SettingChoice* choice = Chosen(choices, key);
  return choice != nullptr ? choice->value : KnownValue(before, key);
}

std::optional<std::string> ChannelProblem(const std::vector<SettingChoice>& choices,
                                          const ModuleReadout& before) {
  const SettingChoice* channel = Chosen(choices, kChannelWord);
  // Hopping passes unchecked; a fixed channel needs both a band and a bandwidth, each chosen or
  // read, to be judged.
  if (channel == nullptr || channel->value == kHopping) return std::nullopt;
  const std::string band = InForce(choices, before, kBandWord);
  const std::string bandwidth = InForce(choices, before, kBandwidthWord);
  if (band.empty() || bandwidth.empty()) {
    return "channel " + channel->value + ": the module's band or bandwidth is unknown; give both";
  }
  if (ChannelFits(channel->value, band, bandwidth)) return std::nullopt;
  return "invalid channel: " + channel->value + " is no channel of " + band + " at " + bandwidth;
}

// Whether a band or bandwidth change is chosen, which moves a fixed channel.
bool MovesThePlan(const ModuleReadout& before, const std::vector<SettingChoice>& choices) {
  for (const std::string_view key : {kBandWord, kBandwidthWord}) {
    const SettingChoice* choice = Chosen(choices, key);
    if (choice != nullptr && choice->value != KnownValue(before, key)) return true;
  }
  return false;
}

// Walks the rows rather than the choices, so the order given does not matter and a choice whose
// key has no row drops out.
std::vector<SettingChoice> InWriteOrder(const std::vector<SettingChoice>& choices) {
  std::vector<SettingChoice> ordered;
  for (const SettingRow* row : RowsInWriteOrder()) {
    if (const SettingChoice* choice = Chosen(choices, row->word)) ordered.push_back(*choice);
  }
  return ordered;
}

}  // namespace

std::string KnownValue(const ModuleReadout& readout, std::string_view key) {
  const SettingReport* report = readout.Find(key);
  return report != nullptr && report->status == SettingStatus::Known ? report->value
                                                                     : std::string();
}

ChangePlan PlanChanges(const ModuleReadout& before, const std::vector<SettingChoice>& choices) {
  ChangePlan plan;
  // A problem does not stop the settings below from being filled in, so a caller must look at
  // `problem` before sending.
  plan.problem = ChannelProblem(choices, before).value_or(std::string());
  const bool planMoved = MovesThePlan(before, choices);
  for (const SettingChoice& choice : InWriteOrder(choices)) {
    const std::string value = KnownValue(before, choice.key);
    const bool differs = value != choice.value;
    // A band or bandwidth change moves a fixed channel, so a chosen channel goes out again.
    const bool resend = choice.key == kChannelWord && choice.value != kHopping && planMoved;
    // A chosen channel equal to the one read, next to a new band, gets differs false but send
    // true.
    plan.settings.push_back({choice, value, differs, differs || resend});
  }
  return plan;
}

}  // namespace tolvane::cli
