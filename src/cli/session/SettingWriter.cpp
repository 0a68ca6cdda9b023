#include "cli/session/SettingWriter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/platform/PortCheck.h"
#include "cli/platform/StopSignals.h"
#include "cli/session/LinkSession.h"
#include "cli/session/NoAnswer.h"
#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"

namespace tolvane::cli {
namespace {

void AddDetail(std::string& to, const std::string& text) {
  if (text.empty()) return;
  to += (to.empty() ? "" : "; ") + text;
}

// Judges one row that went out against what was read back; `unread` says why nothing was, if
// so. A set read back as wanted took; one read back as something else did not; one not read
// back may be in force, unless the module refused it.
void JudgeRow(ChangeReport& report, const ModuleReadout& after, const std::string& unread) {
  report.after = KnownValue(after, report.key);
  if (report.after == report.wanted) {
    report.outcome = ChangeOutcome::Changed;
    report.detail.clear();
    return;
  }
  const bool mayBeInForce =
      report.reply == SetReply::Acknowledged || report.reply == SetReply::Silent;
  report.outcome =
      report.after.empty() && mayBeInForce ? ChangeOutcome::Unconfirmed : ChangeOutcome::Failed;
  if (!report.after.empty()) return;  // read back otherwise: the row shows what
  const SettingReport* readBack = after.Find(report.key);
  if (!unread.empty()) {
    AddDetail(report.detail, unread);
  } else if (readBack != nullptr) {
    AddDetail(report.detail, "read back: " + readBack->logLine);
  }
}

WriteStatus JudgeWrite(const std::vector<ChangeReport>& changes) {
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

// Why the rows that went out could not be read back, if so.
std::string Unread(const ModuleReadout& after, int baud) {
  switch (after.end) {
    case ReadEnd::Read:
      return {};
    case ReadEnd::Stopped:
      return "not read back: stopped by " + StopSignalName();
    case ReadEnd::Lost:
      return "not read back: the line was lost";
    case ReadEnd::NoAnswer:
    case ReadEnd::Booting:
      break;
  }
  return "no answer at " + std::to_string(baud) + " baud: " + after.failure;
}

void JudgeSent(std::vector<ChangeReport>& changes, const ModuleReadout& after,
               const std::string& unread) {
  for (ChangeReport& report : changes) {
    if (report.outcome == ChangeOutcome::Unchanged || report.outcome == ChangeOutcome::NotSent) {
      continue;
    }
    JudgeRow(report, after, unread);
  }
}

// The module now listens at `rate`: the port is reopened there, as a user would have to.
// Returns why nothing can be read back when that fails, with `error` telling the user where
// the module is now.
std::string ReopenAt(std::unique_ptr<LinkSession>& session, const WriteTarget& target,
                     TraceLog& trace, int rate, std::string& error) {
  session->Close();
  session = std::make_unique<LinkSession>(target.where, trace);
  const OpenResult reopened = session->Open(target.port, rate);
  if (reopened.status == OpenStatus::Opened) {
    // The "ATE" before the reopen went out at the old rate: unheard.
    session->AssumeConfigMode();
    return {};
  }
  const std::string failure = OpenFailure(reopened, target.port, rate);
  AddDetail(error, "the module now listens at " + std::to_string(rate) + " baud, but " + failure +
                       "; find it with `" + std::string(kProgramName) + " detect --port " +
                       target.port.Name() + "`");
  return "not read back: " + failure;
}

// What the first read tells when it learnt nothing to plan with; empty when it did.
std::optional<WriteStatus> FirstReadFailed(const ModuleReadout& before, const WriteTarget& target,
                                           WriteResult& result) {
  switch (before.end) {
    case ReadEnd::Read:
    case ReadEnd::Stopped:  // every row is reported not sent
      return std::nullopt;
    case ReadEnd::Lost:
      result.lost = true;
      result.error = LostLineMessage(target.port, "while it was read") + "; nothing was changed";
      return WriteStatus::NoAnswer;
    case ReadEnd::NoAnswer:
    case ReadEnd::Booting:
      break;
  }
  result.error = NoAnswerMessage(before, target.port, target.baud, true);
  return WriteStatus::NoAnswer;
}

// Sends the planned settings that differ, one by one, into `result`; true when any went out.
class Sender {
 public:
  Sender(std::unique_ptr<LinkSession>& session, const WriteTarget& target, TraceLog& trace,
         WriteResult& result)
      : session_(session), target_(target), trace_(trace), result_(result), baud_(target.baud) {}

  void Send(const PlannedSetting& step, const StepListener& onStep) {
    const SettingChoice& choice = step.choice;
    ChangeReport report{choice.key,        step.before, choice.value, {}, ChangeOutcome::Failed,
                        SetReply::NotSent, {}};
    if (!step.send) {
      report.outcome = ChangeOutcome::Unchanged;
    } else if (StopRequested() || !stoppedAt_.empty() || !unread_.empty()) {
      report.outcome = ChangeOutcome::NotSent;
    } else {
      if (onStep) onStep("setting " + choice.key);
      sentAny_ = true;
      Apply(choice, report);
    }
    result_.changes.push_back(report);
  }

  bool sentAny() const { return sentAny_; }
  int baud() const { return baud_; }
  const std::string& unread() const { return unread_; }
  // The setting after which no more was sent, and why; empty when all that differed went out.
  std::string StopReason() const {
    if (stoppedAt_.empty()) return {};
    if (result_.lost) {
      return LostLineMessage(target_.port, "as " + stoppedAt_ + " was set") +
             "; no further setting was sent";
    }
    return "the module did not answer the " + stoppedAt_ + " set; no further setting was sent";
  }

 private:
  void Apply(const SettingChoice& choice, ChangeReport& report) {
    SetterPanel panel(*session_);
    const SetAttempt attempt = panel.Apply(choice);
    report.reply = attempt.reply;
    report.detail = attempt.detail;
    if (attempt.reply == SetReply::NotSent && StopRequested()) {
      report.outcome = ChangeOutcome::NotSent;
    }
    if (attempt.run.lost) {
      result_.lost = true;
      unread_ = "not read back: the line was lost";
    }
    // A module that does not answer at all may be gone: send it nothing more.
    if (attempt.reply == SetReply::Silent) stoppedAt_ = choice.key;
    const std::optional<RequestRecord> uart = attempt.run.Record(RX_SET_UART_BAUD);
    if (uart && uart->outcome == RequestOutcome::Done) {
      baud_ = std::stoi(choice.value);
      unread_ = ReopenAt(session_, target_, trace_, baud_, result_.error);
    }
  }

  std::unique_ptr<LinkSession>& session_;
  const WriteTarget& target_;
  TraceLog& trace_;
  WriteResult& result_;
  int baud_;
  bool sentAny_ = false;
  std::string stoppedAt_;  // the setting whose set met silence or a lost line
  std::string unread_;     // why nothing can be read back
};

}  // namespace

WriteResult WriteSettings(const WriteTarget& target, const std::vector<SettingChoice>& choices,
                          TraceLog& trace, const StepListener& onStep) {
  WriteResult result;
  auto session = std::make_unique<LinkSession>(target.where, trace);
  result.opened = session->Open(target.port, target.baud);
  if (result.opened.status != OpenStatus::Opened) {
    result.status = WriteStatus::PortError;
    return result;
  }
  if (onStep) onStep("reading the module");
  result.before = ReadModule(*session);
  if (const std::optional<WriteStatus> failed = FirstReadFailed(result.before, target, result)) {
    session->Close();
    result.status = *failed;
    return result;
  }
  const ChangePlan plan = PlanChanges(result.before, choices);
  if (!plan.problem.empty() && !StopRequested()) {
    session->Close();
    result.status = WriteStatus::InvalidValue;
    result.error = plan.problem;
    return result;
  }

  Sender sender(session, target, trace, result);
  for (const PlannedSetting& step : plan.settings) sender.Send(step, onStep);

  // Nothing sent, nothing to read back: the module showed every value a moment ago.
  ModuleReadout after = result.before;
  std::string unread = sender.unread();
  if (StopRequested() && unread.empty()) unread = Unread({.end = ReadEnd::Stopped}, 0);
  if (!unread.empty()) {
    after = ModuleReadout{};
  } else if (sender.sentAny()) {
    if (onStep) onStep("reading back");
    after = ReadModule(*session);
    unread = Unread(after, sender.baud());
    if (after.end == ReadEnd::Lost) {
      result.lost = true;
      AddDetail(result.error, LostLineMessage(target.port, "as the settings were read back"));
    }
  }
  session->Close();
  JudgeSent(result.changes, after, unread);
  result.status = StopRequested() ? WriteStatus::Stopped : JudgeWrite(result.changes);
  AddDetail(result.error, sender.StopReason());
  return result;
}

}  // namespace tolvane::cli
