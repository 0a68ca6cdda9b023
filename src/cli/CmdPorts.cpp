/*
 * Lists the serial ports that SurveyPorts finds, with the adapter behind each and whether it can
 * be opened. The action surveys once and hands the same list to TableText or PortsJson, so both
 * forms show the same ports. The table prints the reason in its state column, while the JSON
 * carries a fixed state word for scripts and the reason beside it. The exit status depends only on
 * whether the list is empty, not on whether a port is free.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PortSurvey.h"
#include "cli/Printable.h"

namespace tolvane::cli {
namespace {

struct PortsOptions {
  bool json = false;
};

std::string StateWord(PortState state) {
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
      return "unusable";
  }
  // Reached only by a value outside the enumeration; the switch has no default, which lets a
  // compiler warn when a new state is not handled.
  return "unusable";
}

// Joins the parts that are known, with a space only between two of them: maker "A", product "B"
// and id "1:2" give "A B [1:2]", and the product alone gives "B". With none known, "-" keeps the
// table column from looking blank.
std::string Adapter(const PortInfo& info) {
  std::string text = info.manufacturer;
  if (!info.product.empty()) text += (text.empty() ? "" : " ") + info.product;
  if (!info.usbId.empty()) text += (text.empty() ? "" : " ") + ("[" + info.usbId + "]");
  return text.empty() ? "-" : text;
}

std::string TableText(const std::vector<SurveyedPort>& ports) {
  // The starting widths are the lengths of the headings "DEVICE" and "ADAPTER", so a column never
  // gets narrower than its title; a 12-character device path widens the first to 12.
  size_t deviceWidth = 6;
  size_t adapterWidth = 7;
  for (const SurveyedPort& port : ports) {
    deviceWidth = std::max(deviceWidth, port.info.devicePath.size());
    adapterWidth = std::max(adapterWidth, Adapter(port.info).size());
  }
  const auto row = [&](const std::string& com, const std::string& device,
                       const std::string& adapter, const std::string& state) {
    // The state comes last and is not padded, so its length does not affect the other columns.
    return Padded(com, 8) + " " + Padded(device, deviceWidth) + "  " +
           Padded(adapter, adapterWidth) + "  " + state + "\n";
  };
  std::string text = row("PORT", "DEVICE", "ADAPTER", "STATE");
  for (const SurveyedPort& port : ports) {
    text += row("com" + std::to_string(port.info.number), port.info.devicePath, Adapter(port.info),
                port.availability.reason);
  }
  return text;
}

std::string PortsJson(const std::vector<SurveyedPort>& ports) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SurveyedPort& port : ports) {
    // Unknown adapter details stay empty strings here; the "-" belongs to the table alone.
    list.push_back({{"port", "com" + std::to_string(port.info.number)},
                    {"device", port.info.devicePath},
                    {"linked", port.linked},
                    {"manufacturer", port.info.manufacturer},
                    {"product", port.info.product},
                    {"usbId", port.info.usbId},
                    {"state", StateWord(port.availability.state)},
                    {"reason", port.availability.reason}});
  }
  nlohmann::ordered_json document = JsonDocument();
  document["ports"] = list;
  return JsonText(document) + "\n";
}

}  // namespace

CommandAction AddPortsCommand(CLI::App& program) {
  // The returned action shares ownership, since the flag is written during parsing, after this
  // function has ended.
  auto options = std::make_shared<PortsOptions>();
  CLI::App* command =
      program.add_subcommand("ports", "List serial ports and whether each can be opened now");
  command->footer(
      "List every COM number found with its device and adapter (USB maker, product, VID:PID) "
      "and whether it can be opened now; when not, why: held by another program (and the lock "
      "file that claims it), no permission, or no device. Exit status 1 when no port is found");
  command->add_flag("--json", options->json, "Print the list as JSON");
  return [options] {
    std::string directoryProblem;
    const std::vector<SurveyedPort> ports =
        SurveyPorts(PortLocations::Default(), &directoryProblem);
    CommandReport report;
    // A directory the user made but that cannot be trusted deserves a word; none at all does not.
    if (!directoryProblem.empty() &&
        std::filesystem::exists(PortLocations::Default().portDirectory)) {
      report.Note("ports", "note: your port directory is not used: " + directoryProblem);
    }
    // JSON is chosen before emptiness is looked at, so a script gets a document with an empty
    // "ports" array where the text form gives only a note.
    if (options->json) {
      report.out = PortsJson(ports);
    } else if (ports.empty()) {
      report.Note("ports", "no serial ports found");
    } else {
      report.out = TableText(ports);
    }
    // A script looking for a module's port learns from the status alone that there is none.
    report.status = ports.empty() ? kExitModule : kExitOk;
    return Print(report);
  };
}

}  // namespace tolvane::cli
