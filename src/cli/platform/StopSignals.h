#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// Ctrl-C, SIGTERM and SIGHUP while a command talks to a module (on Windows: Ctrl-C, Ctrl-Break
// and closing the console window, each taken as SIGINT): the first only asks the command to
// stop, so that it can take the module out of configuration mode, close the port and say what
// it changed; a second one ends the program at once, saying that the module may still be in
// configuration mode.
void InstallStopSignals();

// The signal that asked to stop; 0 while none has.
int StopSignal();
bool StopRequested();

// The exit status for a stop: 128 plus the signal's number (130 for SIGINT).
int StopExitStatus();

// For the platform's handler: notes `signal` as the one that asked to stop, unless one did
// before. Safe in a signal handler.
void RecordStop(int signal);

// For the platform's handler: the line a second stop prints before it ends the program
// (made by InstallStopSignals, so that the handler only writes it out).
std::string_view SecondStopLine();

// "SIGINT", "SIGTERM" or "SIGHUP" (on Windows "SIGINT", "Ctrl-Break" or "closing the
// console window").
std::string StopSignalName();

// How the user stops a command and the statuses that follow, for --help.
std::string StopHelp();

}  // namespace tolvane::cli
