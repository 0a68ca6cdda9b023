#pragma once

#include <string>

namespace tolvane::cli {

// Ctrl-C, SIGTERM and SIGHUP while a command talks to a module: the first only asks the
// command to stop, so that it can take the module out of configuration mode, close the port
// and say what it changed; a second one ends the program at once (the handler gives each of
// them its default action back).
void InstallStopSignals();

// The signal that asked to stop; 0 while none has.
int StopSignal();
bool StopRequested();

// The exit status for a stop: 128 plus the signal's number (130 for SIGINT).
int StopExitStatus();

// "SIGINT", "SIGTERM" or "SIGHUP".
std::string StopSignalName();

}  // namespace tolvane::cli
