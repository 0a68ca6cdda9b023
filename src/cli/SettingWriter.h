#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/ModuleReadout.h"
#include "cli/SettingWords.h"
#include "serial/SerialPort.h"

namespace tolvane::cli {

class TraceLog;

enum class ChangeOutcome {
  Changed,
  Unchanged,
  Unconfirmed,  // acknowledged but not read back
  Failed,
  NotSent,  // left out after the module fell silent or the user stopped the command
};

// What the module said to a set.
enum class SetReply {
  NotSent,       // nothing went out: the value, the unit or a stop signal stopped it first
  Acknowledged,  // the set's success line
  Refused,       // an answer, but not the success line
  Silent,        // nothing at all came back
};

struct ChangeReport {
  std::string key;
  std::string before;  // as read first; empty when unknown
  std::string wanted;
  std::string after;  // as read back; empty when unknown
  ChangeOutcome outcome = ChangeOutcome::Failed;
  SetReply reply = SetReply::NotSent;
  std::string detail;  // for anything but a change: what the dialog logged or warned, and why
};

enum class WriteStatus {
  Done,            // every setting changed or already right
  NothingChanged,  // the module refused or stayed silent, and no setting changed
  Partial,         // some settings changed (or may have), others are not in force
  NoAnswer,        // the module did not answer the first read
  InvalidValue,    // a value does not fit the module (a channel outside the plan in force)
  PortError,       // the port cannot be opened
  Stopped,         // a stop signal came (StopSignals.h)
};

struct WriteResult {
  WriteStatus status = WriteStatus::NoAnswer;
  // One line for NoAnswer, InvalidValue and PortError (empty: the caller explains the port);
  // for the others, what went wrong beyond the rows (the module fell silent, the port could
  // not be reopened at a new rate), or empty.
  std::string error;
  std::vector<ChangeReport> changes;
};

struct WriteTarget {
  PortLocations where;
  int com = 0;
  int baud = 0;
};

// One chosen setting as WriteSettings finds it before sending anything.
struct PlannedSetting {
  SettingChoice choice;
  std::string before;    // as read; empty when unknown
  bool differs = false;  // the module's value is another one, or unknown
  bool send = false;     // differs, or is a fixed channel that a band or bandwidth change moves
};

struct ChangePlan {
  std::string problem;  // a value that does not fit the module: nothing is sent at all
  std::vector<PlannedSetting> settings;  // in the order they would be sent
};

// What WriteSettings sends for `choices` to the module `before` shows, decided without
// sending anything.
ChangePlan PlanChanges(const ModuleReadout& before, const std::vector<SettingChoice>& choices);

// Reads the module, checks what needs the module's settings (a channel against the band and
// bandwidth that will be in force), then changes what differs the way a user of the dialog
// would: choose the value in its control, press its Set button, wait for the answer. Band and
// bandwidth go first (the channel list depends on them), the UART rate last; after a UART rate
// change the port is reopened at the new rate. Finally everything is read back and compared.
// After a set the module does not answer at all, no further set is sent. A stop signal ends
// the sending and the reading back; the rows so far are reported, the rest as not sent.
// `onStep` is told what is being done, for progress.
WriteResult WriteSettings(const WriteTarget& target, const std::vector<SettingChoice>& choices,
                          TraceLog& trace, const std::function<void(const std::string&)>& onStep);

}  // namespace tolvane::cli
