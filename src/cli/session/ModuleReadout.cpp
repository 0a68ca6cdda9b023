/*
 * Reads a whole module by pressing the dialog's Read button in a LinkSession, then turns the run's
 * request records into one report per setting row. A report rests on the record of its row's read
 * step: the learnt value becomes a word, or the setting stays unknown and carries a log line as
 * its reason. The channel also needs the band and bandwidth learnt in the same run. A run that was
 * stopped, lost its port or never reached configuration mode gives a readout without settings. A
 * finished readout can be searched, listed as notes or turned into a profile.
 */
#include "cli/session/ModuleReadout.h"

#include <optional>

#include "cli/session/LinkSession.h"
#include "cli/text/Printable.h"
#include "cli/words/SettingWords.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"

namespace tolvane::cli {
namespace {

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// What the engine learnt in `step` when its record says the read was done.
std::optional<std::string> LearntIn(const RunResult& run, RxState step) {
  const std::optional<RequestRecord> record = run.Record(step);
  // A record also exists for a read that was refused or met silence, so the outcome is checked
  // before its value is used.
  if (!record || record->outcome != RequestOutcome::Done) return std::nullopt;
  return record->value;
}

// What the dialog logged for the read in `step`.
std::string LoggedIn(const RunResult& run, RxState step) {
  const std::optional<RequestRecord> record = run.Record(step);
  return record ? OneLine(record->logged) : std::string();
}

// The value stays empty. The log line tells a read that ended without a usable value from one the
// run never got to, which has no record.
SettingReport Unknown(const SettingRow& row, const RunResult& run) {
  SettingReport report;
  report.key = std::string(row.word);
  report.status = SettingStatus::Unknown;
  const std::optional<RequestRecord> record = run.Record(row.readStep);
  report.logLine =
      record ? OneLine(record->logged) : "not read: the read stopped before this setting";
  return report;
}

SettingReport Known(const SettingRow& row, std::string value, const RunResult& run) {
  SettingReport report;
  report.key = std::string(row.word);
  report.status = SettingStatus::Known;
  report.value = std::move(value);
  report.logLine = LoggedIn(run, row.readStep);
  return report;
}

// A setting of a word list: known when its read was done and named one of the words.
SettingReport ListSetting(const RunResult& run, const SettingRow& row) {
  const std::optional<std::string> learnt = LearntIn(run, row.readStep);
  const std::string word = learnt ? WordForRecorded(row, *learnt) : std::string();
  return word.empty() ? Unknown(row, run) : Known(row, word, run);
}

SettingReport KeySetting(const RunResult& run, const SettingRow& row) {
  const std::optional<std::string> code = LearntIn(run, row.readStep);
  // An optional without a value equals no code, so a read that was not done falls through both
  // tests to Unknown.
  if (code == kKeyOffValue) return Known(row, std::string(kKeyOff), run);
  // A quoted answer may hold text that is no code.
  if (code && IsValidKeyCode(*code)) return Known(row, *code, run);
  return Unknown(row, run);
}

// The word of a list setting the same read learnt; empty when it did not.
std::string KnownWord(const RunResult& run, std::string_view key) {
  // `key` must have a row, as the result is dereferenced at once. The word is worked out from the
  // run, not from reports already made, so the order of the rows does not matter here.
  const SettingReport report = ListSetting(run, *FindSettingRow(key));
  return report.status == SettingStatus::Known ? report.value : std::string();
}

// A fixed channel is named as the plan in force lists it; the module names its channel
// whether or not that plan has it, so one outside the plan is known by its centre.
SettingReport ChannelSetting(const RunResult& run, const SettingRow& row) {
  const std::optional<std::string> channel = LearntIn(run, row.readStep);
  if (!channel) return Unknown(row, run);
  if (*channel == kHoppingValue) return Known(row, std::string(kHopping), run);
  const int value = ParseDecimal(*channel);
  const std::string band = KnownWord(run, kBandWord);
  const std::string bandwidth = KnownWord(run, kBandwidthWord);
  const std::string word = ChannelWord(value, band, bandwidth);
  // The setting is Known even without a word: a channel value of 7 that the plan does not list is
  // reported as "7", with inPlan false and a note saying why.
  SettingReport report = Known(row, word.empty() ? std::to_string(value) : word, run);
  report.channelValue = value;
  report.inPlan = !word.empty();
  if (word.empty()) {
    report.note = band.empty() || bandwidth.empty()
                      ? "the band or bandwidth in force is unknown, so its channel is not"
                      : "not a channel of " + band + " at " + bandwidth;
  }
  return report;
}

// A refusal counts as an answer here: the report keeps the key and log line that Unknown gives it
// but becomes Unsupported, which complete() does not hold against the readout.
SettingReport ModeSetting(const RunResult& run, const SettingRow& row) {
  const std::optional<RequestRecord> record = run.Record(row.readStep);
  if (record && record->outcome == RequestOutcome::Refused) {
    SettingReport report = Unknown(row, run);
    report.status = SettingStatus::Unsupported;
    return report;
  }
  return ListSetting(run, row);
}

SettingReport ReadSetting(const RunResult& run, const SettingRow& row) {
  switch (row.kind) {
    case SettingKind::List:
      return ListSetting(run, row);
    case SettingKind::Key:
      return KeySetting(run, row);
    case SettingKind::Channel:
      return ChannelSetting(run, row);
    case SettingKind::Mode:
      break;
  }
  return ModeSetting(run, row);
}

}  // namespace

// The pointer is into `settings`, so it must not be kept once that vector changes or the readout
// is gone.
const SettingReport* ModuleReadout::Find(std::string_view key) const {
  for (const SettingReport& setting : settings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

bool ModuleReadout::complete() const {
  if (!answered()) return false;
  for (const SettingReport& setting : settings) {
    if (setting.status == SettingStatus::Unknown) return false;
  }
  return true;
}

std::vector<std::string> ModuleReadout::Notes() const {
  std::vector<std::string> notes;
  for (const SettingReport& setting : settings) {
    if (!setting.note.empty())
      notes.push_back(setting.key + " " + setting.value + ": " + setting.note);
  }
  return notes;
}

// Holds only the known settings; unknown and unsupported ones are left out without a mark.
Profile ModuleReadout::ToProfile(bool withKey) const {
  Profile profile;
  profile.model = model;
  // The version is the module's bytes; the profile is JSON, so it holds them as valid UTF-8.
  profile.version = ValidUtf8(version);
  for (const SettingReport& setting : settings) {
    if (setting.status != SettingStatus::Known) continue;
    // A withheld code sets keyOmitted, so the profile can tell it from a key that was not read. A
    // key that is off reveals no code and is kept like any other setting.
    if (IsCodeSetting(setting.key) && setting.value != kKeyOff && !withKey) {
      profile.keyOmitted = true;
      continue;
    }
    profile.settings.push_back({setting.key, setting.value});
  }
  return profile;
}

ModuleReadout ReadModule(LinkSession& session) {
  const RunResult run = session.Run([&] { session.requests().OnClick(IDC_READ); });
  ModuleReadout readout;
  // This must come before the handshake test: a run cut short may hold no handshake record, and
  // would then pass below for a module that answered.
  if (run.stopped || run.lost) {
    // A read cut short is no readout.
    readout.end = run.stopped ? ReadEnd::Stopped : ReadEnd::Lost;
    return readout;
  }
  // A handshake that succeeds leaves no record in this state, so finding one already means
  // failure; its outcome only tells a booting module from one that gave no usable answer.
  if (const std::optional<RequestRecord> handshake = run.Record(RX_AWAIT_CONFIG)) {
    readout.failure = OneLine(handshake->logged);
    readout.end =
        handshake->outcome == RequestOutcome::Booting ? ReadEnd::Booting : ReadEnd::NoAnswer;
    return readout;
  }
  readout.end = ReadEnd::Read;
  // The model comes from the session's context, so it has to be taken before Close, which forgets
  // what was learnt.
  readout.model = session.context().IsCompactModel() ? kModelCompact : kModelStandard;
  readout.versionLog = LoggedIn(run, RX_GET_VERSION);
  if (const std::optional<std::string> version = LearntIn(run, RX_GET_VERSION)) {
    readout.version = *version;
  }
  for (const SettingRow& row : kSettingRows) readout.settings.push_back(ReadSetting(run, row));
  return readout;
}

// When the port does not open, `opened` says why and the readout keeps its defaults. Otherwise the
// readout is complete in itself before Close, so it does not depend on the session that ends here.
PortReadout ReadModuleOnPort(const PortLocations& where, const PortId& port, int baud, TraceLog& trace,
                             const StepListener& onStep) {
  PortReadout result;
  LinkSession session(where, trace);
  result.opened = session.Open(port, baud);
  if (result.opened.status != OpenStatus::Opened) return result;
  // The listener is called on this thread while ReadModule runs, so the captured `onStep` outlives
  // its use. States without a step name are not passed on.
  session.SetStateListener([&](RxState state) {
    const std::string step = ReadStepName(state);
    if (!step.empty() && onStep) onStep(step);
  });
  result.readout = ReadModule(session);
  session.Close();
  return result;
}

std::string ReadStepName(RxState state) {
  switch (state) {
    case RX_AWAIT_CONFIG:
      return "configuration mode";
    case RX_GET_VERSION:
      return "version";
    case RX_AWAIT_EXIT:
      return "leaving configuration mode";
    default:
      break;
  }
  // A setting's read is named by the setting's word.
  const SettingRow* setting = SettingReadIn(state);
  return setting != nullptr ? std::string(setting->word) : std::string();
}

// A run of line breaks becomes one space, and breaks at either end vanish:
// "\r\nOK\r\n\r\nDone\r\n" gives "OK Done". Spaces inside a line stay as they are.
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
