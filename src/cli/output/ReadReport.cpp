/*
 * Turns the outcome of reading a module into a Report. UnreadReport answers for reads that came to
 * no readout and returns nothing otherwise; ReadReport asks it first and goes on to the model,
 * version and settings only when it gets nothing back. AddReadout then fills lines and JSON side
 * by side from the same values, and a readout with gaps is still shown but counts as failed.
 */
#include "cli/output/ReadReport.h"

#include <algorithm>

#include "cli/output/Json.h"
#include "cli/platform/PortCheck.h"
#include "cli/session/NoAnswer.h"
#include "cli/text/Printable.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"
#include "cli/words/SettingWords.h"

namespace tolvane::cli {
namespace {

// The value may carry the module's bytes: they are shown escaped.
std::string Row(std::string_view name, std::string_view value) {
  // Values start at column 11, and at least one space follows the name: "port" is filled up to 11
  // characters, while a name of 12 gets 13.
  std::string row(name);
  row.resize(std::max<size_t>(row.size() + 1, 11), ' ');
  return row + Printable(value);
}

// A channelValue other than 0 marks a fixed channel, counted in steps of 100 kHz: 8681 in the plan
// reads "(fixed, 8681 x 100 kHz)", which is 868.1 MHz. Outside the plan the setting's note takes
// the place of the number. A setting without a value shows the log line that tells why.
std::string SettingText(const SettingReport& setting, bool withKey) {
  switch (setting.status) {
    case SettingStatus::Known: {
      const std::string value = ShownValue(setting.key, setting.value, withKey);
      if (setting.channelValue == 0) return value;
      if (!setting.inPlan) return value + " (fixed; " + setting.note + ")";
      return value + " (fixed, " + std::to_string(setting.channelValue) + " x 100 kHz)";
    }
    case SettingStatus::Unsupported:
      return "not supported by this unit (" + setting.logLine + ")";
    case SettingStatus::Unknown:
      break;
  }
  return "unknown (" + setting.logLine + ")";
}

// Keys appear only when they apply: "value" for a known setting, and "fixed", "channelValue" and
// "inPlan" when channelValue is not 0. A program has to test for them.
nlohmann::ordered_json SettingJson(const SettingReport& setting, bool withKey) {
  nlohmann::ordered_json entry = {{"status", StatusWord(setting.status)}, {"log", setting.logLine}};
  if (setting.status == SettingStatus::Known) {
    entry["value"] = ShownValue(setting.key, setting.value, withKey);
  }
  if (setting.channelValue != 0) {
    entry["fixed"] = true;
    entry["channelValue"] = setting.channelValue;
    entry["inPlan"] = setting.inPlan;
  }
  return entry;
}

void AddReadout(Report& report, const ModuleReadout& readout, bool withKey) {
  report.lines.push_back(Row("model", readout.model));
  // An empty version means it was not learned: the text then quotes the log, and the JSON below
  // has null.
  report.lines.push_back(Row("version", readout.version.empty()
                                            ? "unknown (" + readout.versionLog + ")"
                                            : readout.version));
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  for (const SettingReport& setting : readout.settings) {
    report.lines.push_back(Row(setting.key, SettingText(setting, withKey)));
    // An ordered_json object keeps the order of insertion, so the settings stand in the readout's
    // order here as in the lines.
    settings[setting.key] = SettingJson(setting, withKey);
  }
  report.document["answered"] = true;
  report.document["model"] = readout.model;
  report.document["version"] =
      readout.version.empty() ? nullptr : nlohmann::ordered_json(readout.version);
  report.document["settings"] = settings;
}

}  // namespace

std::optional<Report> UnreadReport(std::string_view command, const PortReadout& read, const PortId& port,
                                   int baud, bool changes, nlohmann::ordered_json document) {
  Report report{.command = std::string(command), .port = port, .baud = baud};
  // Returns before the document is taken over, so the report keeps a null document and prints no
  // JSON.
  if (read.opened.status != OpenStatus::Opened) {
    report.Fail(Verdict::Error, kExitUsage, OpenFailure(read.opened, port, baud));
    return report;
  }
  const ModuleReadout& readout = read.readout;
  // Must come before Stop and Fail below, which write the result and the error into the document
  // only when it is an object.
  report.document = std::move(document);
  switch (readout.end) {
    case ReadEnd::Read:
      // The caller goes on with its own document: this one came by value and is dropped with the
      // report.
      return std::nullopt;
    case ReadEnd::Stopped:
      report.Stop();
      return report;
    case ReadEnd::Lost:
      report.document["result"] = "lost";
      report.Fail(Verdict::Lost, kExitModule, LostLineMessage(port, "while it was read"));
      return report;
    case ReadEnd::NoAnswer:
    // A booting module is reported like a silent one; only "booting" in the document and the text
    // of NoAnswerMessage can tell them apart.
    case ReadEnd::Booting:
      break;
  }
  report.document["result"] = "no-answer";
  report.document["answered"] = false;
  report.document["booting"] = readout.end == ReadEnd::Booting;
  report.document["failure"] = readout.failure;
  report.Fail(Verdict::Failed, kExitModule, NoAnswerMessage(readout, port, baud, changes));
  return report;
}

Report ReadReport(const PortReadout& read, const PortId& port, int baud, bool withKey) {
  const nlohmann::ordered_json document = JsonDocument(kReadCommand, port, baud, "done");
  const std::string portRow = Row("port", port.Name() + " " + std::to_string(baud));
  // The document is passed as a copy, since a read that succeeded needs it again below.
  if (std::optional<Report> unread = UnreadReport(kReadCommand, read, port, baud, false, document)) {
    // A module that did not answer: the port and what the dialog logged. A read cut short, or
    // a port that did not open, prints nothing of it.
    const ReadEnd end = read.readout.end;
    // The way the read ended is looked at only for a port that opened.
    const bool reached = read.opened.status == OpenStatus::Opened;
    if (reached && (end == ReadEnd::NoAnswer || end == ReadEnd::Booting)) {
      unread->lines = {portRow, Row("answer", read.readout.failure)};
    }
    return *unread;
  }
  Report report{
      .command = std::string(kReadCommand), .port = port, .baud = baud, .document = document};
  report.lines.push_back(portRow);
  const ModuleReadout& readout = read.readout;
  AddReadout(report, readout, withKey);
  report.notes = readout.Notes();
  if (!report.notes.empty()) report.document["notes"] = report.notes;
  // What was read stays in the report; the failure adds the error and a status other than 0, so a
  // script does not take the gaps for a full read.
  if (!readout.complete()) {
    report.document["result"] = "incomplete";
    report.Fail(Verdict::Failed, kExitModule, "some settings could not be read");
  }
  return report;
}

const char* StatusWord(SettingStatus status) {
  switch (status) {
    case SettingStatus::Known:
      return "known";
    case SettingStatus::Unsupported:
      return "unsupported";
    case SettingStatus::Unknown:
      break;
  }
  return "unknown";
}

}  // namespace tolvane::cli
