#include "cli/commands/CompletionTable.h"

#include <CLI/CLI.hpp>

#include "cli/words/PortWords.h"
#include "cli/words/SettingRows.h"
#include "model/ParamTables.h"
#ifndef _WIN32
#include "serial/PortNaming.h"
#endif

namespace tolvane::cli {
namespace {

std::string CommandLine(const CLI::App& command) {
  std::string line = "command " + command.get_name();
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) line += " --" + name;
  }
  return line + "\n";
}

std::string ValueLines() {
  std::string baud = "value --baud " + std::string(kAutoBaud);
  for (const int rate : kBaudRates) baud += " " + std::to_string(rate);
  // Each form of port name that is a fixed word; comN names come from the system.
  const std::string port = "value --port " + std::string(kAllPorts);
  return baud + "\n" + port + "\n";
}

std::string SettingLine(const SettingRow& row) {
  std::string line = "setting " + std::string(row.word);
  for (const std::string_view word : row.values) line += " " + std::string(word);
  if (row.kind == SettingKind::Key) line += " " + std::string(kKeyOff) + " -";
  if (row.kind == SettingKind::Channel) line += " " + std::string(kHopping);
  return line + "\n";
}

// The device families of the COM table and the number of each one's first device, from
// /dev/ttyUSB0 at 257 on; the first family, ttyS, is left out: the kernel makes its devices
// whether or not a port is behind them.
std::string DeviceLines() {
  std::string lines;
#ifndef _WIN32
  constexpr int kFamilySize = 256;
  for (int first = kFamilySize + 1;; first += kFamilySize) {
    std::string name = TableDeviceName(first);
    if (name.empty()) break;
    name.pop_back();  // its index, 0
    lines += "device /dev/" + name + " " + std::to_string(first) + "\n";
  }
#endif
  return lines;
}

}  // namespace

std::string CompletionTable(const CLI::App& program) {
  std::string table;
  for (const CLI::App* command : program.get_subcommands({})) table += CommandLine(*command);
  table += ValueLines();
  table += DeviceLines();
  for (const SettingRow& row : kSettingRows) table += SettingLine(row);
  return table;
}

}  // namespace tolvane::cli
