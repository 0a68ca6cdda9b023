/*
 * Turns one run of the read-all chain into a report of the module's settings. The engine does the
 * talking while the session runs; afterwards the code looks back at the record, the log line and,
 * for list-like settings, the text selected in the dialog for each step. A row table drives this,
 * with the row's kind choosing the reader. Because records belong to the last run, they have to be
 * read after it and before another one starts. The port-level entry adds the trace, the opening,
 * the progress line and the handling of a stop signal around that core.
 */
#include "cli/ModuleReadout.h"

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/LinkSession.h"
#include "cli/PortSurvey.h"
#include "cli/Progress.h"
#include "cli/ReadReport.h"
#include "cli/SettingWords.h"
#include "cli/StopSignals.h"
#include "cli/TraceLog.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"

namespace tolvane::cli {
namespace {

// The value a read learnt when the engine recorded it done during the last run.
std::optional<std::string> Learnt(const LinkSession& session, RxState step) {
  // A missing record and any outcome other than Done both end as nothing, so a caller that must
  // tell a refusal from silence has to look at the record itself, as ModeSetting does.
  const std::optional<RequestRecord> record = session.Record(step);
  if (!record || record->outcome != RequestOutcome::Done) return std::nullopt;
  return record->value;
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// The value stays empty and channelValue stays 0, so status must be checked before either is used.
SettingReport Unknown(std::string_view key, const std::string& log) {
  SettingReport report;
  report.key = std::string(key);
  report.status = SettingStatus::Unknown;
  report.logLine = log.empty() ? "not read: the read stopped before this setting" : OneLine(log);
  return report;
}

SettingReport Known(std::string_view key, std::string value, const std::string& log) {
  SettingReport report;
  report.key = std::string(key);
  report.status = SettingStatus::Known;
  report.value = std::move(value);
  report.logLine = OneLine(log);
  return report;
}

// A list setting: known when its read was done and the list shows an item.
SettingReport ListSetting(LinkSession& session, const SettingRow& row) {
  const std::string& log = session.Step(row.readStep).log;
  const std::string shown = session.dialog().SelectedText(row.valueControl);
  // Both tests are needed: a selected item alone does not prove that this read succeeded, and a
  // successful read with nothing selected leaves no word to report.
  if (!Learnt(session, row.readStep) || shown.empty()) return Unknown(row.word, log);
  return Known(row.word, shown, log);
}

SettingReport KeySetting(LinkSession& session, const SettingRow& row) {
  const std::string& log = session.Step(row.readStep).log;
  const std::optional<std::string> code = Learnt(session, row.readStep);
  // Comparing an empty optional with a value gives false, so a failed read falls through both
  // tests and ends as Unknown.
  if (code == kKeyOffValue) return Known(row.word, std::string(kKeyOff), log);
  // A quoted answer may hold text that is no code.
  if (code && IsValidKeyCode(*code)) return Known(row.word, *code, log);
  return Unknown(row.word, log);
}

SettingReport ChannelSetting(LinkSession& session, const SettingRow& row) {
  const std::string& log = session.Step(row.readStep).log;
  const std::optional<std::string> channel = Learnt(session, row.readStep);
  if (!channel) return Unknown(row.word, log);
  // Hopping has to be caught before the list is consulted; it returns with channelValue still 0,
  // which keeps it apart from a fixed channel.
  if (*channel == kHoppingValue) return Known(row.word, std::string(kHopping), log);
  // The list shows the channel when the plan in force offers it, or the module's raw value
  // when neither band nor bandwidth is known; otherwise nothing.
  const std::string shown = session.dialog().SelectedText(row.valueControl);
  if (shown.empty()) return Unknown(row.word, log);
  SettingReport report = Known(row.word, shown, log);
  // The number comes from the raw answer, not from the text shown in the list, so it does not
  // depend on how the list words the channel.
  report.channelValue = ParseDecimal(*channel);
  return report;
}

SettingReport ModeSetting(LinkSession& session, const SettingRow& row) {
  const std::string& log = session.Step(row.readStep).log;
  const std::optional<RequestRecord> record = session.Record(row.readStep);
  // A refusal is tested first because Learnt would fold it into the same empty result as a read
  // that failed, and the two count differently in complete().
  if (record && record->outcome == RequestOutcome::Refused) {
    SettingReport report = Unknown(row.word, log);
    report.status = SettingStatus::Unsupported;
    return report;
  }
  const std::optional<std::string> mode = Learnt(session, row.readStep);
  if (!mode) return Unknown(row.word, log);
  const int code = ParseDecimal(*mode);
  if (code == kWorkModePointToPoint) return Known(row.word, std::string(kModeP2p), log);
  // Repeater codes follow the base one by one: the base itself gives index 0, the first word, and
  // base plus the table's size is already out of range. The negative test must come before the
  // cast to size_t, which would turn -1 into a huge index.
  const int subMode = code - kWorkModeRepeaterBase;
  if (subMode < 0 || subMode >= static_cast<int>(kRepeaterModeWords.size())) {
    return Unknown(row.word, log);
  }
  return Known(row.word, std::string(kRepeaterModeWords[static_cast<size_t>(subMode)]), log);
}

SettingReport ReadSetting(LinkSession& session, const SettingRow& row) {
  switch (row.kind) {
    case SettingKind::List:
      return ListSetting(session, row);
    case SettingKind::Key:
      return KeySetting(session, row);
    case SettingKind::Channel:
      return ChannelSetting(session, row);
    case SettingKind::Mode:
      break;
  }
  // Mode leaves the switch to reach this return, so every path through the function yields a
  // report.
  return ModeSetting(session, row);
}

}  // namespace

// The pointer leads into the settings vector, so it is good only while the readout lives and its
// settings are not changed. A module that did not answer has no settings, and every key then gives
// nullptr.
const SettingReport* ModuleReadout::Find(std::string_view key) const {
  for (const SettingReport& setting : settings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

// The answered test comes first because an unanswered readout has an empty list, which the loop
// alone would pass as complete. Unsupported settings do not count against completeness.
bool ModuleReadout::complete() const {
  if (!answered) return false;
  for (const SettingReport& setting : settings) {
    if (setting.status == SettingStatus::Unknown) return false;
  }
  return true;
}

ModuleReadout ReadModule(LinkSession& session) {
  session.Run([&] { session.requests().OnClick(IDC_READ); });
  ModuleReadout readout;
  // Any record on the handshake step is taken as a failed handshake, whatever its outcome; success
  // is the absence of one. Returning here leaves answered false and the settings empty.
  if (const std::optional<RequestRecord> handshake = session.Record(RX_AWAIT_CONFIG)) {
    readout.failure = OneLine(session.Step(RX_AWAIT_CONFIG).log);
    readout.booting = handshake->outcome == RequestOutcome::Booting;
    return readout;
  }
  readout.answered = true;
  readout.model = session.context().IsCompactModel() ? kModelCompact : kModelStandard;
  readout.versionLog = OneLine(session.Step(RX_GET_VERSION).log);
  if (const std::optional<std::string> version = Learnt(session, RX_GET_VERSION)) {
    readout.version = *version;
  }
  // The order of the rows becomes the order of the settings in the report.
  for (const SettingRow& row : kSettingRows) readout.settings.push_back(ReadSetting(session, row));
  return readout;
}

// Each run of line breaks becomes one space, and none is left at either end:
// "\r\nOK\r\n\r\nabc\r\n" gives "OK abc". Leading breaks are dropped because the text is still
// empty then.
std::string OneLine(std::string_view logText) {
  std::string text;
  for (const char c : logText) {
    if (!IsLineBreak(c)) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace tolvane::cli

namespace tolvane::cli {

std::optional<ModuleReadout> ReadModuleOnPort(std::string_view command, const LinkOptions& link,
                                              std::string_view progressLead,
                                              CommandReport& report) {
  TraceLog trace;
  if (!StartTrace(command, link, trace, report)) return std::nullopt;
  const PortLocations where = PortLocations::Default();
  const int com = ParseComNumber(link.port);
  LinkSession session(where, trace);
  const OpenStatus opened = session.Open(com, link.baud);
  // A rate the adapter cannot make is final here, whereas detection moves on to its next rate.
  if (opened != OpenStatus::Opened) {
    report.Fail(command, OpenFailure(where, com, link.baud, opened), kExitUsage);
    return std::nullopt;
  }
  Progress progress;
  session.SetStateListener([&](RxState state) {
    const std::string step = StepName(state);
    // A state without a step name leaves the previous progress text standing.
    if (!step.empty()) progress.Show(std::string(progressLead) + step + "...");
  });
  ModuleReadout readout = ReadModule(session);
  // Closing comes before the stop check, so the message below is true when it says the port is
  // closed.
  session.Close();
  progress.Clear();
  if (StopRequested()) {
    // A read cut short is no readout: print and save nothing of it.
    report.Fail(command, "stopped by " + StopSignalName() + "; the port is closed",
                StopExitStatus());
    return std::nullopt;
  }
  return readout;
}

}  // namespace tolvane::cli
