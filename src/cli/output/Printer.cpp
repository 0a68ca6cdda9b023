/*
 * Writes finished Reports and hands back the exit status. Report text and JSON go through Out to
 * standard output, notes and errors through Err to standard error. PrintReport handles one port,
 * whose lines carry no port name; PrintReports handles several, leads each line with the port and
 * merges the statuses into one. Messages are written in JSON mode too, so a person still sees why
 * a run failed.
 */
#include "cli/output/Printer.h"

#include <algorithm>
#include <cstdio>

#include "cli/output/Json.h"
#include "cli/platform/Terminal.h"
#include "cli/text/Printable.h"
#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"

namespace tolvane::cli {
namespace {

void Out(std::string_view text) {
  WriteText(stdout, text);
}

void Err(std::string_view text) {
  std::fflush(stdout);  // what a report printed goes first
  WriteText(stderr, text);
}

// The report's text, each line led by `lead`.
std::string Text(const Report& report, const std::string& lead, std::string_view headlineLead) {
  std::string text;
  if (!report.headline.empty()) text += std::string(headlineLead) + report.headline + "\n";
  for (const std::string& line : report.lines) text += lead + line + "\n";
  return text;
}

// The report's notes, then its error, each led by `lead`.
std::string Messages(const Report& report, const std::string& lead) {
  std::string text;
  for (const std::string& note : report.notes) text += MessageLine(report.command, lead + note);
  if (!report.error.empty()) text += MessageLine(report.command, lead + report.error);
  return text;
}

// A port that was never opened has rate 0, shown as "-": "com7 - skipped: " and then the reason.
// The error is escaped so that the summary stays one line per port.
std::string Summary(const Report& report) {
  std::string line = report.port.Name() + " " +
                     (report.baud != 0 ? std::to_string(report.baud) : "-") + " " +
                     std::string(VerdictWord(report.verdict));
  if (!report.error.empty()) line += ": " + Printable(report.error);
  return line + "\n";
}

// The rate is null when it is 0, and "result" is null for a report without a document, so
// "status", "state" and "error" are what tells about such a port.
nlohmann::ordered_json PortEntry(const Report& report) {
  nlohmann::ordered_json entry{
      {"port", report.port.Name()},
      {"baud", report.baud != 0 ? nlohmann::ordered_json(report.baud) : nlohmann::ordered_json()},
      {"status", report.status},
      {"state", VerdictWord(report.verdict)},
      {"result", report.document}};
  if (!report.error.empty()) entry["error"] = report.error;
  return entry;
}

// The highest number wins: statuses 0, 2 and 1 give 2. An empty list gives kExitOk.
int Worst(const std::vector<Report>& reports) {
  int worst = kExitOk;
  for (const Report& report : reports) worst = std::max(worst, report.status);
  return worst;
}

}  // namespace

// Without a command the line starts with the program's name and a colon. Only the message is
// escaped, not the command.
std::string MessageLine(std::string_view command, std::string_view message) {
  // The message may quote the module's text or a file name: shown escaped, on one line.
  const std::string who = command.empty() ? std::string(kProgramName)
                                          : std::string(kProgramName) + " " + std::string(command);
  return who + ": " + Printable(message) + "\n";
}

int PrintFailure(std::string_view command, std::string_view message, int status) {
  Err(MessageLine(command, message));
  return status;
}

int PrintReport(const Report& report, bool json) {
  if (json) {
    // A null document prints nothing; the error below still goes out.
    if (!report.document.is_null()) Out(JsonText(report.document) + "\n");
  } else {
    const std::string name = report.port.Name();
    Out(Text(report, "", name + (report.headlineAsLabel ? ": " : " ")));
  }
  Err(Messages(report, ""));
  return report.status;
}

int PrintReports(std::string_view command, const std::vector<Report>& reports, bool json) {
  const int worst = Worst(reports);
  if (json) {
    nlohmann::ordered_json ports = nlohmann::ordered_json::array();
    for (const Report& report : reports) ports.push_back(PortEntry(report));
    nlohmann::ordered_json document = JsonDocument(command);
    document["ports"] = ports;
    document["status"] = worst;
    Out(JsonText(document) + "\n");
    // Messages follow once the document is written, so standard output holds one whole JSON
    // document.
    for (const Report& report : reports) Err(Messages(report, report.port.Name() + ": "));
    return worst;
  }
  for (const Report& report : reports) {
    const std::string lead = report.port.Name() + ": ";
    Out(Text(report, lead, lead));
    Err(Messages(report, lead));
  }
  // A second pass, so the summaries stand together after the text of the last port.
  for (const Report& report : reports) Out(Summary(report));
  return worst;
}

}  // namespace tolvane::cli
