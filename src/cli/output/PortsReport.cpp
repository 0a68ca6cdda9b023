/*
 * Turns a survey of serial ports into one Report that holds the ports twice: as objects in the
 * JSON document and as the lines of a table. The document is filled on every run, while the table
 * is laid out only when there are ports; an empty survey becomes a failure instead. The same
 * strings go through Printable for the table and ValidUtf8 for the JSON, so a port's odd bytes can
 * look different in the two.
 */
#include "cli/output/PortsReport.h"

#include <algorithm>

#include "cli/output/Json.h"
#include "cli/text/Printable.h"
#include "cli/words/CommandNames.h"
#include "cli/words/PortWords.h"

namespace tolvane::cli {
namespace {

// Unusable leaves the switch, so a value outside the enum gets "unusable" too. There is no
// default, which lets a compiler warn when a new state has no case.
std::string PortStateWord(PortState state) {
  switch (state) {
    case PortState::Available:
      return "available";
    case PortState::InUse:
      return "in-use";
    case PortState::NoPermission:
      return "no-permission";
    case PortState::NoDevice:
      return "no-device";
    case PortState::Unusable:
      break;
  }
  return "unusable";
}

// Built by appending: GCC 12 at -O3 misreads `"[" + string` as an overlapping copy
// (-Wrestrict, GCC bug 105329).
std::string Adapter(const PortInfo& info) {
  std::string text = info.manufacturer;
  const auto add = [&text](std::string_view part, std::string_view open, std::string_view close) {
    // An empty part adds neither a space nor brackets. "Maker", "Bridge" and "1a2b:3c4d" give
    // "Maker Bridge [1a2b:3c4d]"; the id alone gives "[1a2b:3c4d]", and nothing at all gives "-".
    if (part.empty()) return;
    if (!text.empty()) text += ' ';
    text.append(open).append(part).append(close);
  };
  add(info.product, "", "");
  add(info.usbId, "[", "]");
  return text.empty() ? "-" : text;
}

// The table's cells: a link target, an adapter's name or a reason may hold any bytes, so
// each is shown escaped.
struct Cells {
  std::string com;
  std::string device;
  std::string adapter;
  std::string state;
};

// The STATE column shows the reason in words, not PortStateWord; the JSON carries both.
Cells CellsOf(const SurveyedPort& port) {
  return {ComName(port.info.number), Printable(port.info.devicePath), Printable(Adapter(port.info)),
          Printable(port.availability.reason)};
}

std::vector<std::string> TableLines(const std::vector<SurveyedPort>& ports) {
  // The headings are a row like the others, so a column is never narrower than its heading.
  std::vector<Cells> rows{{"PORT", "DEVICE", "ADAPTER", "STATE"}};
  for (const SurveyedPort& port : ports) rows.push_back(CellsOf(port));
  size_t deviceWidth = 0;
  size_t adapterWidth = 0;
  // Widths are measured on the escaped cells, because an escape can make a cell longer than the
  // raw text.
  for (const Cells& row : rows) {
    deviceWidth = std::max(deviceWidth, row.device.size());
    adapterWidth = std::max(adapterWidth, row.adapter.size());
  }
  std::vector<std::string> lines;
  for (const Cells& row : rows) {
    // STATE comes last and is not padded, so it sets no width.
    lines.push_back(Padded(row.com, 8) + " " + Padded(row.device, deviceWidth) + "  " +
                    Padded(row.adapter, adapterWidth) + "  " + row.state);
  }
  return lines;
}

nlohmann::ordered_json PortJson(const SurveyedPort& port) {
  return {{"port", ComName(port.info.number)},
          {"device", ValidUtf8(port.info.devicePath)},
          {"linked", port.linked},
          {"manufacturer", ValidUtf8(port.info.manufacturer)},
          {"product", ValidUtf8(port.info.product)},
          {"usbId", ValidUtf8(port.info.usbId)},
          {"state", PortStateWord(port.availability.state)},
          {"reason", ValidUtf8(port.availability.reason)}};
}

}  // namespace

Report PortsReport(const std::vector<SurveyedPort>& ports, const std::string& directoryProblem) {
  Report report{.command = std::string(kPortsCommand)};
  // Set before Fail can run: Fail copies the error only into a document that is already an object.
  report.document = JsonDocument(kPortsCommand);
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SurveyedPort& port : ports) list.push_back(PortJson(port));
  report.document["ports"] = list;
  if (!directoryProblem.empty()) {
    report.notes.push_back("note: your port directory is not used: " + directoryProblem);
  }
  if (ports.empty()) {
    // A script looking for a module's port learns from the status alone that there is none.
    report.Fail(Verdict::Failed, kExitModule, "no serial ports found");
  } else {
    report.lines = TableLines(ports);
  }
  if (!report.notes.empty()) report.document["notes"] = report.notes;
  return report;
}

}  // namespace tolvane::cli
