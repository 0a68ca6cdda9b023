#include "cli/platform/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <array>

namespace tolvane::cli {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

// Made before any handler runs, so that the handler only writes it.
std::string_view secondStopLine;

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A read or write under way goes on; the poll loop looks at the flag.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void OnStopSignal(int signal) {
  if (StopRequested()) {
    // The second: say what may be left behind, then end as the signal ends a program.
    const ssize_t written = ::write(STDERR_FILENO, secondStopLine.data(), secondStopLine.size());
    static_cast<void>(written);
    SetAction(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  RecordStop(signal);
}

}  // namespace

void InstallStopSignals() {
  secondStopLine = SecondStopLine();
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
         "configuration mode and the port closed first; a second Ctrl-C ends at once, saying "
         "that the module may still be in configuration mode).";
}

}  // namespace tolvane::cli
