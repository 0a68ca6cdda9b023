#include "cli/SettingWriter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/CommandSupport.h"
#include "cli/LinkSession.h"
#include "cli/NoAnswer.h"
#include "cli/StopSignals.h"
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

// One press of a Set button: what the module said, and what the request logged (or why no
// request went out).
struct SetAttempt {
  SetReply reply = SetReply::NotSent;
  std::string detail;
};

// What the module said to the set that ran last, from the engine's record of it. Silence at
// the "+++" before it counts as silence too: the module may be gone either way.
SetReply ReplyToRun(const LinkSession& session, bool sent) {
  if (!sent) return SetReply::NotSent;
  const std::optional<RequestRecord> record = session.LastRecord();
  // No request ended: a stop abandoned it before its command went out.
  if (!record) return StopRequested() ? SetReply::NotSent : SetReply::Silent;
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

// Presses one setting's Set button on the headless dialog after choosing the value. Returns
// what stopped it before anything was sent, or nothing when the request ran.
class SetterPanel {
 public:
  explicit SetterPanel(LinkSession& session)
      : session_(session), dialog_(session.dialog()), requests_(session.requests()) {}

  SetAttempt Apply(const SettingChoice& choice) {
    dialog_.TakeWarnings();
    const std::optional<std::string> refused = Choose(choice);
    if (refused) return {SetReply::NotSent, *refused};
    const bool sent = session_.Run([&] { Press(choice.key); });
    std::string outcome = OneLine(session_.runLog());
    for (const WarningBox& warning : dialog_.TakeWarnings()) {
      outcome += (outcome.empty() ? "" : "; ") + warning.text;
    }
    if (!sent && outcome.empty()) outcome = "not sent";
    return {ReplyToRun(session_, sent), outcome};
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

void AddDetail(ChangeReport& report, const std::string& text) {
  report.detail += (report.detail.empty() ? "" : "; ") + text;
}

// Judges one row against what was read back; `unread` says why nothing was, if so.
void JudgeRow(ChangeReport& report, const ModuleReadout& after, const std::string& unread) {
  report.after = KnownValue(after, report.key);
  if (report.after == report.wanted) {
    report.outcome = ChangeOutcome::Changed;
    report.detail.clear();
    return;
  }
  // The module said it took it: only the reading back is missing.
  report.outcome = report.reply == SetReply::Acknowledged && report.after.empty()
                       ? ChangeOutcome::Unconfirmed
                       : ChangeOutcome::Failed;
  if (!report.after.empty()) return;  // read back otherwise: the row shows what
  const SettingReport* readBack = after.Find(report.key);
  if (!unread.empty()) {
    AddDetail(report, unread);
  } else if (readBack != nullptr) {
    AddDetail(report, "read back: " + readBack->logLine);
  }
}

WriteStatus Judge(const std::vector<ChangeReport>& changes) {
  const auto any = [&](auto test) { return std::any_of(changes.begin(), changes.end(), test); };
  const bool allInForce = !any([](const ChangeReport& change) {
    return change.outcome != ChangeOutcome::Changed && change.outcome != ChangeOutcome::Unchanged;
  });
  if (allInForce) return WriteStatus::Done;
  const bool someMoved = any([](const ChangeReport& change) {
    return change.outcome == ChangeOutcome::Changed || change.outcome == ChangeOutcome::Unconfirmed;
  });
  return someMoved ? WriteStatus::Partial : WriteStatus::NothingChanged;
}

std::string NotReadBackForStop() {
  return "not read back: stopped by " + StopSignalName();
}

// Judges every row that went out against what was read back; `unread` says why nothing was,
// if so.
void JudgeSent(std::vector<ChangeReport>& changes, const ModuleReadout& after,
               const std::string& unread, int baud) {
  const bool readBackLost = unread.empty() && !after.answered;
  const std::string why =
      readBackLost ? "no answer at " + std::to_string(baud) + " baud: " + after.failure : unread;
  for (ChangeReport& report : changes) {
    if (report.outcome == ChangeOutcome::Unchanged || report.outcome == ChangeOutcome::NotSent) {
      continue;
    }
    JudgeRow(report, after, why);
  }
}

// The module now listens at `rate`: the port is reopened there, as a user would have to.
// Returns why nothing can be read back when that fails, with `error` telling the user where
// the module is now.
std::string ReopenAt(std::unique_ptr<LinkSession>& session, const WriteTarget& target,
                     TraceLog& trace, const std::string& rate, std::string& error) {
  session->Close();
  session = std::make_unique<LinkSession>(target.where, trace);
  const OpenStatus reopened = session->Open(target.com, std::stoi(rate));
  if (reopened == OpenStatus::Opened) {
    // The "ATE" before the reopen went out at the old rate: unheard.
    session->AssumeConfigMode();
    return {};
  }
  const std::string failure = OpenFailure(target.where, target.com, std::stoi(rate), reopened);
  error = "the module now listens at " + rate + " baud, but " + failure + "; find it with `" +
          std::string(kProgramName) + " detect --port com" + std::to_string(target.com) + "`";
  return "not read back: " + failure;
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
  if (!before.answered && !StopRequested()) {
    result.status = WriteStatus::NoAnswer;
    result.error = NoAnswerMessage(before, target.com, target.baud);
    return result;
  }
  const ChangePlan plan = PlanChanges(before, choices);
  if (!plan.problem.empty() && !StopRequested()) {
    result.status = WriteStatus::InvalidValue;
    result.error = plan.problem;
    return result;
  }

  int baud = target.baud;
  bool sentAny = false;
  std::string silentAt;  // the setting whose set met silence
  std::string unread;    // why nothing can be read back
  for (const PlannedSetting& step : plan.settings) {
    const SettingChoice& choice = step.choice;
    ChangeReport report{choice.key,           step.before,       choice.value, {},
                        ChangeOutcome::Failed, SetReply::NotSent, {}};
    if (!step.send) {
      report.outcome = ChangeOutcome::Unchanged;
      result.changes.push_back(report);
      continue;
    }
    if (StopRequested() || !silentAt.empty() || !unread.empty()) {
      report.outcome = ChangeOutcome::NotSent;
      result.changes.push_back(report);
      continue;
    }
    onStep("setting " + choice.key);
    sentAny = true;
    SetterPanel panel(*session);
    const SetAttempt attempt = panel.Apply(choice);
    report.reply = attempt.reply;
    report.detail = attempt.detail;
    if (attempt.reply == SetReply::NotSent && StopRequested()) {
      report.outcome = ChangeOutcome::NotSent;
    }
    // A module that does not answer at all may be gone: send it nothing more.
    if (attempt.reply == SetReply::Silent) silentAt = choice.key;
    if (choice.key == kUartBaudWord && SetUartDone(*session)) {
      unread = ReopenAt(session, target, trace, choice.value, result.error);
      baud = std::stoi(choice.value);
    }
    result.changes.push_back(report);
  }

  // Nothing sent, nothing to read back: the module showed every value a moment ago.
  ModuleReadout after = before;
  if (StopRequested() && unread.empty()) unread = NotReadBackForStop();
  if (!unread.empty()) {
    after = ModuleReadout{};
  } else if (sentAny) {
    onStep("reading back");
    after = ReadModule(*session);
    if (StopRequested()) unread = NotReadBackForStop();
  }
  session->Close();
  JudgeSent(result.changes, after, unread, baud);
  result.status = StopRequested() ? WriteStatus::Stopped : Judge(result.changes);
  if (!silentAt.empty()) {
    result.error =
        "the module did not answer the " + silentAt + " set; no further setting was sent";
  }
  return result;
}

}  // namespace tolvane::cli
