#pragma once

#include <string>
#include <vector>

#include "cli/session/ChangePlan.h"
#include "cli/session/ModuleReadout.h"
#include "cli/session/SetterPanel.h"
#include "serial/SerialPort.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

class TraceLog;

enum class ChangeOutcome {
  Changed,
  Unchanged,
  Unconfirmed,  // sent, and neither refused nor read back: it may be in force
  Failed,
  NotSent,  // left out after the module fell silent, the line was lost or a stop came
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
  // One line for NoAnswer and InvalidValue; for the others, what went wrong beyond the rows
  // (the module fell silent, the line was lost, the port could not be reopened at a new
  // rate), or empty.
  std::string error;
  OpenResult opened;     // PortError: why the port did not open
  ModuleReadout before;  // the first read
  bool lost = false;     // the port was lost on the way
  std::vector<ChangeReport> changes;
};

struct WriteTarget {
  PortLocations where;
  PortId port{};
  int baud = 0;
};

// Reads the module, checks what needs the module's settings (PlanChanges), then changes what
// differs the way a user of the dialog would: choose the value in its control, press its Set
// button, wait for the answer. After a UART rate change the port is reopened at the new rate.
// Finally everything is read back and compared. After a set the module does not answer at
// all, or once the line is lost, no further set is sent. A stop signal ends the sending and
// the reading back; the rows so far are reported, the rest as not sent. `onStep` is told what
// is being done, for progress.
WriteResult WriteSettings(const WriteTarget& target, const std::vector<SettingChoice>& choices,
                          TraceLog& trace, const StepListener& onStep);

}  // namespace tolvane::cli
