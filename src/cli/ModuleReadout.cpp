#include "cli/ModuleReadout.h"

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/LinkSession.h"
#include "cli/PortSurvey.h"
#include "cli/Progress.h"
#include "cli/ReadReport.h"
#include "cli/TraceLog.h"
#include "cli/SettingWords.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/LogLines.h"
#include "protocol/RequestTable.h"

namespace tolvane::cli {
namespace {

namespace lines = log_lines;

// The line the engine logs when the read waiting in `state` succeeds.
std::string_view Done(RxState state) {
  return RequestWaitingIn(state)->done;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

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

// A list setting: known when its read logged its done line last and the list shows an item.
SettingReport ListSetting(LinkSession& session, std::string_view key, RxState step, int list) {
  const std::string& log = session.Step(step).log;
  const std::string shown = session.dialog().SelectedText(list);
  if (!EndsWith(log, Done(step)) || shown.empty()) return Unknown(key, log);
  return Known(key, shown, log);
}

SettingReport KeySetting(LinkSession& session) {
  const std::string& log = session.Step(RX_GET_KEY).log;
  if (EndsWith(log, lines::kGetKeyStateDone)) return Known(kKeyWord, std::string(kKeyOff), log);
  std::string code;
  {
    LinkContext& ctx = session.context();
    ContextLock hold(ctx.mutex);
    code = ctx.codeText;
  }
  // The code field can show text that is no code (an answer cut after its first quote).
  if (EndsWith(log, Done(RX_GET_KEY)) && IsValidKeyCode(code)) {
    return Known(kKeyWord, code, log);
  }
  return Unknown(kKeyWord, log);
}

SettingReport ChannelSetting(LinkSession& session) {
  const std::string& log = session.Step(RX_GET_HOPPING).log;
  HeadlessDialog& dialog = session.dialog();
  if (EndsWith(log, lines::kGetHoppingDone)) return Known(kChannelWord, std::string(kHopping), log);
  const std::string shown = dialog.SelectedText(IDC_FIXED_FREQ);
  // Nothing logged with the channel shown: neither band nor bandwidth was known, so the list
  // holds the module's raw value.
  const bool rawValue = log.empty() && dialog.GetCheck(IDC_FIXED) && !shown.empty();
  if ((!EndsWith(log, Done(RX_GET_HOPPING)) && !rawValue) || shown.empty()) {
    return Unknown(kChannelWord, log);
  }
  SettingReport report = Known(kChannelWord, shown, log);
  const LinkContext::Learnt learnt = session.context().LearntSettings();
  report.channelValue =
      rawValue ? ParseDecimal(shown)
               : ChannelValue(learnt.band, learnt.bandwidthMHz, dialog.GetCurSel(IDC_FIXED_FREQ));
  return report;
}

SettingReport ModeSetting(LinkSession& session) {
  const std::string& log = session.Step(RX_GET_WORK_MODE).log;
  HeadlessDialog& dialog = session.dialog();
  if (EndsWith(log, lines::kGetWorkModeNotAirUnit) ||
      EndsWith(log, lines::kGetWorkModeUnsupported)) {
    SettingReport report = Unknown(kModeWord, log);
    report.status = SettingStatus::Unsupported;
    return report;
  }
  if (!EndsWith(log, Done(RX_GET_WORK_MODE))) return Unknown(kModeWord, log);
  if (dialog.GetCheck(IDC_P2P)) return Known(kModeWord, std::string(kModeP2p), log);
  const int subMode = dialog.GetCurSel(IDC_MODE);
  if (!dialog.GetCheck(IDC_REPEATER) || subMode < 0) return Unknown(kModeWord, log);
  return Known(kModeWord, std::string(kRepeaterModeWords[static_cast<size_t>(subMode)]), log);
}

// The version answer's first line of text.
std::string VersionText(std::string_view answer) {
  size_t begin = 0;
  while (begin < answer.size() && IsLineBreak(answer[begin])) ++begin;
  size_t end = begin;
  while (end < answer.size() && !IsLineBreak(answer[end])) ++end;
  return std::string(UpToNul(answer.substr(begin, end - begin)));
}

}  // namespace

const SettingReport* ModuleReadout::Find(std::string_view key) const {
  for (const SettingReport& setting : settings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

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
  const std::string& handshake = session.Step(RX_AWAIT_CONFIG).log;
  if (!handshake.empty()) {
    readout.failure = OneLine(handshake);
    readout.booting = handshake.find(lines::kBooting) != std::string::npos;
    return readout;
  }
  readout.answered = true;
  readout.model = session.context().IsCompactModel() ? kModelCompact : kModelStandard;
  const StepRecord& version = session.Step(RX_GET_VERSION);
  readout.versionLog = OneLine(version.log);
  // Every answer counts as a version; only silence logs another line.
  if (version.log.rfind(Done(RX_GET_VERSION), 0) == 0) {
    readout.version = VersionText(version.received);
  }
  readout.settings = {
      ListSetting(session, kPowerWord, RX_GET_POWER, IDC_POWER),
      ListSetting(session, kBandWord, RX_GET_BAND, IDC_BAND),
      ListSetting(session, kBandwidthWord, RX_GET_BANDWIDTH, IDC_BANDWIDTH),
      ListSetting(session, kUartBaudWord, RX_GET_UART_BAUD, IDC_UART_BAUD),
      KeySetting(session),
      ChannelSetting(session),
      ModeSetting(session),
  };
  return readout;
}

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
  if (opened != OpenStatus::Opened) {
    report.Fail(command, OpenFailure(where, com, link.baud, opened), kExitUsage);
    return std::nullopt;
  }
  Progress progress;
  session.SetStateListener([&](RxState state) {
    const std::string step = StepName(state);
    if (!step.empty()) progress.Show(std::string(progressLead) + step + "...");
  });
  ModuleReadout readout = ReadModule(session);
  session.Close();
  progress.Clear();
  return readout;
}

}  // namespace tolvane::cli
