#pragma once

#include <string>
#include <vector>

#include "module-sim/ModuleSimulator.h"

namespace tolvane {
class CAssistantDlg;
}

// Checks shared by the tests that put the dialog through faults and back: a whole Read
// against a module with the default settings, and the dialog's rest and closed states.
namespace tolvane::testing {

// What one Read adds to the log, exactly, against a standard module whose encryption is on or
// off and which keeps a fixed channel or hops.
std::string ReadLog(bool encrypted, bool fixed);
// ... against a module with the default settings (encryption off, hopping, point to point).
std::string CompleteReadLog();
// The commands one whole Read sends, in order.
std::vector<std::string> ReadAllCommands();

// No request waits for the module and no read-all chain runs.
bool WorkerAtRest(CAssistantDlg& dialog);

// Presses Read and waits (bounded) until the chain has ended with the module's exit answer.
// True when the log grew by exactly CompleteReadLog() and the module heard exactly
// ReadAllCommands() meanwhile; otherwise `problem` says what was seen.
bool CompleteReadWorks(CAssistantDlg& dialog, ModuleSimulator& sim, std::string& problem);

// The port row is in its closed state and the context holds no port.
bool ShowsClosedPort(CAssistantDlg& dialog);

// Makes a log text readable in a failure message.
std::string Printable(const std::string& text);

}  // namespace tolvane::testing
