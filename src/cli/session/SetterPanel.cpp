#include "cli/session/SetterPanel.h"

#include "cli/session/ModuleReadout.h"
#include "model/ParamTables.h"

namespace tolvane::cli {
namespace {

// What the module said to the set that ran, from the engine's record of it. Silence at the
// "+++" before it counts as silence too: the module may be gone either way.
SetReply ReplyTo(const RunResult& run) {
  if (!run.started) return SetReply::NotSent;
  const std::optional<RequestRecord> record = run.Last();
  // No request ended: a stop abandoned it before its command went out, or the line was lost.
  if (!record) return run.stopped && !run.lost ? SetReply::NotSent : SetReply::Silent;
  switch (record->outcome) {
    case RequestOutcome::Done:
      return SetReply::Acknowledged;
    case RequestOutcome::Silent:
      return SetReply::Silent;
    case RequestOutcome::Failed:
    case RequestOutcome::Refused:
    case RequestOutcome::Booting:
      break;
  }
  return SetReply::Refused;
}

// What the run logged, or why it has nothing to show.
std::string RunDetail(const RunResult& run) {
  if (!run.started) return OneLine(run.refusal);
  if (const std::optional<RequestRecord> record = run.Last()) return OneLine(record->logged);
  if (run.lost) return "no answer: the line was lost";
  return {};
}

// The dialog disables a Set button the unit cannot use (the compact model's band, the working
// mode of a unit without working modes): a user could not press it.
std::string Unoffered() {
  return "this unit does not offer the setting";
}

}  // namespace

SetterPanel::SetterPanel(LinkSession& session)
    : session_(session), dialog_(session.dialog()), requests_(session.requests()) {}

SetAttempt SetterPanel::Apply(const SettingChoice& choice) {
  dialog_.TakeWarnings();
  if (const std::optional<std::string> refused = Choose(choice)) {
    return {SetReply::NotSent, *refused, {}};
  }
  const SettingRow& row = *FindSettingRow(choice.key);
  SetAttempt attempt;
  attempt.run = session_.Run([&] { requests_.OnClick(row.setButton); });
  attempt.reply = ReplyTo(attempt.run);
  attempt.detail = RunDetail(attempt.run);
  for (const WarningBox& warning : dialog_.TakeWarnings()) {
    attempt.detail += (attempt.detail.empty() ? "" : "; ") + warning.text;
  }
  if (attempt.reply == SetReply::NotSent && attempt.detail.empty()) attempt.detail = "not sent";
  return attempt;
}

std::optional<std::string> SetterPanel::Choose(const SettingChoice& choice) {
  const std::string& value = choice.value;
  const SettingRow& row = *FindSettingRow(choice.key);
  switch (row.kind) {
    case SettingKind::List:
      return Select(row.valueControl, row.setButton, value);
    case SettingKind::Key: {
      const bool off = value == kKeyOff;
      Click(kEncryptionPair, off ? PairChoice::Off : PairChoice::On);
      if (!off) dialog_.SetWindowText(row.valueControl, value);  // typed into the code field
      return std::nullopt;
    }
    case SettingKind::Channel:
      return ChooseChannel(row, value);
    case SettingKind::Mode:
      break;
  }
  return ChooseMode(row, value);
}

std::optional<std::string> SetterPanel::ChooseChannel(const SettingRow& row,
                                                      const std::string& value) {
  if (value == kHopping) {
    Click(kChannelPair, PairChoice::Off);
    return std::nullopt;
  }
  // The click fills the list for the band and bandwidth learnt, or warns.
  Click(kChannelPair, PairChoice::On);
  for (const WarningBox& warning : dialog_.TakeWarnings()) return warning.text;
  return Select(row.valueControl, row.setButton, value);
}

// Point to point is one option button; a repeater mode is the other and an item of the
// sub-mode list, which the dialog names in its own words.
std::optional<std::string> SetterPanel::ChooseMode(const SettingRow& row,
                                                   const std::string& value) {
  if (!dialog_.Control(row.setButton).enabled) return Unoffered();
  const int number = RecordedForWord(row, value);
  if (number == kWorkModePointToPoint) {
    Click(kWorkModePair, PairChoice::Off);
    return std::nullopt;
  }
  Click(kWorkModePair, PairChoice::On);
  const int subMode = number - kWorkModeRepeaterBase;
  if (subMode < 0 || subMode >= static_cast<int>(kWorkModeTexts.size())) {
    return "the dialog's list offers no " + value;
  }
  return Select(row.valueControl, row.setButton, kWorkModeTexts[static_cast<size_t>(subMode)]);
}

void SetterPanel::Click(const OptionPair& pair, PairChoice choice) {
  CheckPair(dialog_, pair, choice);
  requests_.OnClick(choice == PairChoice::On ? pair.on : pair.off);
}

std::optional<std::string> SetterPanel::Select(int list, int setButton, std::string_view text) {
  if (!dialog_.Control(setButton).enabled) return Unoffered();
  // The user picks the item by its text; it must be that item, not one it begins.
  if (dialog_.SelectString(list, text) < 0 || dialog_.GetWindowText(list) != text) {
    return "the dialog's list offers no " + std::string(text);
  }
  return std::nullopt;
}

}  // namespace tolvane::cli
