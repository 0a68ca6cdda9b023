#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::cli {

class LinkSession;
struct LinkOptions;
struct CommandReport;

enum class SettingStatus {
  Known,
  Unknown,      // the answer failed or never came
  Unsupported,  // the unit has no such setting (working mode on a ground or older unit)
};

// One setting as the dialog shows it after a read, in the words `set` takes.
struct SettingReport {
  std::string key;  // "power", "band", "bandwidth", "uart-baud", "key", "channel", "mode"
  SettingStatus status = SettingStatus::Unknown;
  std::string value;     // when known: "Middle", "2.4GHz", "20M", "115200", "off", "hopping", ...
  int channelValue = 0;  // a fixed channel's centre in 100 kHz units
  std::string logLine;   // what the dialog logged for this setting's read
};

// What a Read shows: the module's model and version and each setting.
struct ModuleReadout {
  bool answered = false;  // the module entered configuration mode
  bool booting = false;   // it said it is still starting
  std::string failure;    // the log line when it did not answer
  std::string model;      // "standard" or "compact"
  std::string version;    // the version answer's text; empty when it failed
  std::string versionLog;
  std::vector<SettingReport> settings;  // power, band, bandwidth, uart-baud, key, channel, mode

  const SettingReport* Find(std::string_view key) const;
  // Every setting read (or known to be absent).
  bool complete() const;
};

// Presses Read and runs the read-all chain to its end.
ModuleReadout ReadModule(LinkSession& session);

// What `read`, `save`, `verify` and a dry run share: starts the trace, opens the port `link`
// names, reads every setting (progress on a terminal, each step after `progressLead`) and
// closes the port. When the trace or the port fails, says so in `report` for `command` and
// returns nothing.
std::optional<ModuleReadout> ReadModuleOnPort(std::string_view command, const LinkOptions& link,
                                              std::string_view progressLead, CommandReport& report);

// A logged line without its surrounding line breaks, for one-line reports.
std::string OneLine(std::string_view logText);

}  // namespace tolvane::cli
