#include "cli/SettingWriter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/LinkSession.h"
#include "cli/NoAnswer.h"
#include "dialog/ParamRequests.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "protocol/OptionPairs.h"

namespace tolvane::cli {
namespace {

std::string KnownValue(const ModuleReadout& readout, std::string_view key) {
  const SettingReport* report = readout.Find(key);
  return report != nullptr && report->status == SettingStatus::Known ? report->value
                                                                     : std::string();
}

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
  if (channel == nullptr || channel->value == kHopping) return std::nullopt;
  const std::string band = InForce(choices, before, kBandWord);
  const std::string bandwidth = InForce(choices, before, kBandwidthWord);
  if (band.empty() || bandwidth.empty()) {
    return "channel " + channel->value + ": the module's band or bandwidth is unknown; give both";
  }
  if (ChannelFits(channel->value, band, bandwidth)) return std::nullopt;
  return "invalid channel: " + channel->value + " is no channel of " + band + " at " + bandwidth;
}

// Every choice names one of the settings: the command line and profiles refuse others.
const SettingRow& RowOf(std::string_view word) {
  return *FindSettingRow(word);
}

// Presses one setting's Set button on the headless dialog after choosing the value. Returns
// what stopped it before anything was sent, or nothing when the request ran.
class SetterPanel {
 public:
  explicit SetterPanel(LinkSession& session)
      : session_(session), dialog_(session.dialog()), requests_(session.requests()) {}

  // What the request logged, or why no request went out.
  std::string Apply(const SettingChoice& choice) {
    dialog_.TakeWarnings();
    const std::optional<std::string> refused = Choose(choice);
    if (refused) return *refused;
    const bool sent = session_.Run([&] { Press(choice.key); });
    std::string outcome = OneLine(session_.runLog());
    for (const WarningBox& warning : dialog_.TakeWarnings()) {
      outcome += (outcome.empty() ? "" : "; ") + warning.text;
    }
    if (!sent && outcome.empty()) outcome = "not sent";
    return outcome;
  }

 private:
  // Chooses the value in the setting's controls, as a user would.
  std::optional<std::string> Choose(const SettingChoice& choice) {
    const std::string& value = choice.value;
    const SettingRow& row = RowOf(choice.key);
    if (row.kind == SettingKind::List) return Select(row.valueControl, row.setButton, value);
    if (row.kind == SettingKind::Key) {
      const bool off = value == kKeyOff;
      Click(kEncryptionPair, off ? PairChoice::Off : PairChoice::On);
      if (!off) dialog_.SetWindowText(row.valueControl, value);  // typed into the code field
      return std::nullopt;
    }
    if (row.kind == SettingKind::Channel) {
      if (value == kHopping) {
        Click(kChannelPair, PairChoice::Off);
        return std::nullopt;
      }
      // The click fills the list for the band and bandwidth learnt, or warns.
      Click(kChannelPair, PairChoice::On);
      for (const WarningBox& warning : dialog_.TakeWarnings()) return warning.text;
      return Select(row.valueControl, row.setButton, value);
    }
    if (!dialog_.Control(row.setButton).enabled) return Unoffered();
    if (value == kModeP2p) {
      Click(kWorkModePair, PairChoice::Off);
      return std::nullopt;
    }
    Click(kWorkModePair, PairChoice::On);
    const auto word = std::find(kRepeaterModeWords.begin(), kRepeaterModeWords.end(), value);
    return Select(row.valueControl, row.setButton,
                  kWorkModeTexts[static_cast<size_t>(word - kRepeaterModeWords.begin())]);
  }

  // A click on one option button of `pair`: the button checks itself and unchecks its
  // partner, then its handler runs.
  void Click(const OptionPair& pair, PairChoice choice) {
    CheckPair(dialog_, pair, choice);
    requests_.OnClick(choice == PairChoice::On ? pair.on : pair.off);
  }

  std::optional<std::string> Select(int list, int setButton, std::string_view text) {
    if (!dialog_.Control(setButton).enabled) return Unoffered();
    // The user picks the item by its text; it must be that item, not one it begins.
    if (dialog_.SelectString(list, text) < 0 || dialog_.GetWindowText(list) != text) {
      return "the dialog's list offers no " + std::string(text);
    }
    return std::nullopt;
  }

  // The dialog disables a Set button the unit cannot use (the compact model's band, the
  // working mode of a unit without working modes): a user could not press it.
  static std::string Unoffered() { return "this unit does not offer the setting"; }

  void Press(std::string_view key) { requests_.OnClick(RowOf(key).setButton); }

  LinkSession& session_;
  HeadlessDialog& dialog_;
  ParamRequests& requests_;
};

std::vector<SettingChoice> InWriteOrder(const std::vector<SettingChoice>& choices) {
  std::vector<SettingChoice> ordered;
  for (const SettingRow* row : RowsInWriteOrder()) {
    if (const SettingChoice* choice = Chosen(choices, row->word)) ordered.push_back(*choice);
  }
  return ordered;
}

// The module acknowledged its new rate: it listens there from now on.
bool SetUartDone(const LinkSession& session) {
  const std::optional<RequestRecord> record = session.Record(RX_SET_UART_BAUD);
  return record && record->outcome == RequestOutcome::Done;
}

}  // namespace

ChangePlan PlanChanges(const ModuleReadout& before, const std::vector<SettingChoice>& choices) {
  ChangePlan plan;
  plan.problem = ChannelProblem(choices, before).value_or(std::string());
  const bool planMoved = [&] {
    for (const std::string_view key : {kBandWord, kBandwidthWord}) {
      const SettingChoice* choice = Chosen(choices, key);
      if (choice != nullptr && choice->value != KnownValue(before, key)) return true;
    }
    return false;
  }();
  for (const SettingChoice& choice : InWriteOrder(choices)) {
    const std::string value = KnownValue(before, choice.key);
    const bool differs = value != choice.value;
    // A band or bandwidth change moves a fixed channel, so a chosen channel goes out again.
    const bool resend = choice.key == kChannelWord && choice.value != kHopping && planMoved;
    plan.settings.push_back({choice, value, differs, differs || resend});
  }
  return plan;
}

WriteResult WriteSettings(const WriteTarget& target, const std::vector<SettingChoice>& choices,
                          TraceLog& trace, const std::function<void(const std::string&)>& onStep) {
  WriteResult result;
  auto session = std::make_unique<LinkSession>(target.where, trace);
  if (session->Open(target.com, target.baud) != OpenStatus::Opened) {
    result.status = WriteStatus::PortError;
    return result;  // the caller explains the port
  }
  onStep("reading the module");
  const ModuleReadout before = ReadModule(*session);
  if (!before.answered) {
    result.status = WriteStatus::NoAnswer;
    result.error = NoAnswerMessage(before, target.com, target.baud);
    return result;
  }
  const ChangePlan plan = PlanChanges(before, choices);
  if (!plan.problem.empty()) {
    result.status = WriteStatus::InvalidValue;
    result.error = plan.problem;
    return result;
  }

  int baud = target.baud;
  bool sentAny = false;
  for (const PlannedSetting& step : plan.settings) {
    const SettingChoice& choice = step.choice;
    ChangeReport report{choice.key, step.before, choice.value, {}, ChangeOutcome::Failed, {}};
    if (!step.send) {
      report.outcome = ChangeOutcome::Unchanged;
      result.changes.push_back(report);
      continue;
    }
    onStep("setting " + choice.key);
    sentAny = true;
    SetterPanel panel(*session);
    report.detail = panel.Apply(choice);
    if (choice.key == kUartBaudWord && SetUartDone(*session)) {
      // The module now listens at the new rate: reopen there, as a user would have to.
      session->Close();
      baud = std::stoi(choice.value);
      session = std::make_unique<LinkSession>(target.where, trace);
      if (session->Open(target.com, baud) != OpenStatus::Opened) {
        result.status = WriteStatus::PortError;
        result.error = "cannot reopen com " + std::to_string(target.com) + " at " + choice.value;
        return result;
      }
    }
    result.changes.push_back(report);
  }

  // Nothing sent, nothing to read back: the module showed every value a moment ago.
  ModuleReadout after = before;
  if (sentAny) {
    onStep("reading back");
    after = ReadModule(*session);
  }
  session->Close();
  result.status = WriteStatus::Done;
  for (ChangeReport& report : result.changes) {
    report.after = KnownValue(after, report.key);
    if (report.after == report.wanted) {
      if (report.outcome != ChangeOutcome::Unchanged) report.outcome = ChangeOutcome::Changed;
      report.detail.clear();
      continue;
    }
    report.outcome = ChangeOutcome::Failed;
    const SettingReport* readBack = after.Find(report.key);
    if (!after.answered) {
      report.detail += (report.detail.empty() ? "" : "; ") + std::string("no answer at ") +
                       std::to_string(baud) + " baud: " + after.failure;
    } else if (report.after.empty() && readBack != nullptr) {
      report.detail +=
          (report.detail.empty() ? "" : "; ") + std::string("read back: ") + readBack->logLine;
    }
    result.status = WriteStatus::SomeFailed;
  }
  return result;
}

}  // namespace tolvane::cli
