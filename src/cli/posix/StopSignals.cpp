#include "cli/StopSignals.h"

#include <signal.h>

#include <array>

namespace tolvane::cli {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A read or write under way goes on; the poll loop looks at the flag.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void OnStopSignal(int signal) {
  RecordStop(signal);
  for (const int each : kStopSignals) SetAction(each, SIG_DFL);  // the next one ends it
}

}  // namespace

void InstallStopSignals() {
  for (const int each : kStopSignals) SetAction(each, OnStopSignal);
}

std::string StopSignalName() {
  switch (StopSignal()) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(StopSignal());
  }
}

std::string StopHelp() {
  return "130, 143 or 129 stopped by Ctrl-C, SIGTERM or SIGHUP (the module is let out of "
         "configuration mode and the port closed first; a second Ctrl-C ends at once).";
}

}  // namespace tolvane::cli
