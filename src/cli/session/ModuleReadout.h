#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/files/Profile.h"
#include "model/LinkStates.h"
#include "serial/SerialPort.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

class LinkSession;
class TraceLog;

enum class SettingStatus {
  Known,
  Unknown,      // the answer failed or never came
  Unsupported,  // the unit has no such setting (working mode on a ground or older unit)
};

// One setting as a Read learns it, in the words `set` takes.
struct SettingReport {
  std::string key;  // "power", "band", "bandwidth", "uart-baud", "key", "channel", "mode"
  SettingStatus status = SettingStatus::Unknown;
  std::string value;     // when known: "Middle", "2.4GHz", "20M", "115200", "off", "hopping", ...
  int channelValue = 0;  // a fixed channel's centre in 100 kHz units
  // A fixed channel the plan in force offers. One it does not is known all the same, by its
  // centre ("24415"), and `note` says so.
  bool inPlan = true;
  std::string note;
  std::string logLine;  // what the dialog logged for this setting's read
};

// How a Read ended.
enum class ReadEnd {
  Read,      // the module answered; the settings say what was learnt
  NoAnswer,  // it did not enter configuration mode
  Booting,   // it answered that it is still starting
  Lost,      // the port was lost on the way
  Stopped,   // a stop signal came
};

// What a Read learnt: the module's model and version and each setting, from the engine's
// records of the read-all chain.
struct ModuleReadout {
  ReadEnd end = ReadEnd::NoAnswer;
  std::string failure{};  // the log line when it did not answer
  std::string model{};    // "standard" or "compact"
  std::string version{};  // the version answer's text; empty when it failed
  std::string versionLog{};
  std::vector<SettingReport> settings{};  // power, band, bandwidth, uart-baud, key, channel, mode

  bool answered() const { return end == ReadEnd::Read; }
  const SettingReport* Find(std::string_view key) const;
  // Every setting read (or known to be absent).
  bool complete() const;
  // The notes on its settings, one line each.
  std::vector<std::string> Notes() const;
  // The profile of a complete readout; `withKey` keeps an encryption code.
  Profile ToProfile(bool withKey) const;
};

// Presses Read and runs the read-all chain to its end.
ModuleReadout ReadModule(LinkSession& session);

// Told the name of each step a command goes through, for progress.
using StepListener = std::function<void(const std::string& step)>;

// What read, save, verify and a dry run share: opens `port` at `baud`, reads every setting
// (`onStep` told each) and closes the port. `opened` says why nothing was read when the port
// did not open.
struct PortReadout {
  OpenResult opened;
  ModuleReadout readout;
};
PortReadout ReadModuleOnPort(const PortLocations& where, const PortId& port, int baud, TraceLog& trace,
                             const StepListener& onStep);

// The step a read waits in, named for progress ("power", "configuration mode"); empty for
// any other state.
std::string ReadStepName(RxState state);

// A logged line without its surrounding line breaks, for one-line reports.
std::string OneLine(std::string_view logText);

}  // namespace tolvane::cli
