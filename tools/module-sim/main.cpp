/*
 * Runs the module simulator as a command-line process until a stop signal arrives. Flags are
 * parsed first, then the stop signals are blocked, the simulator is started and the main thread
 * sleeps. The exit status is 2 for unusable flags, 1 for a failed start and 0 for help or a normal
 * stop.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "module-sim/FirmwareTables.h"
#include "module-sim/ModuleSimulator.h"
#include "module-sim/SimFlags.h"

namespace {

// Flushes after each line so that output sent to a pipe or file appears at once.
void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Describe(const tolvane::ModuleSettings& s) {
  using namespace tolvane;
  const int mhz = firmware::BandwidthMHz(s.bandwidthCode);
  const std::string band = firmware::IsBand(s.band)
                               ? std::string(firmware::kBandNames[static_cast<size_t>(s.band - 1)])
                               : "?";
  const std::string width = mhz != 0 ? std::to_string(mhz) + " MHz" : "?";
  const char* modes[] = {"point to point", "repeater Tx", "repeater Repeater"};
  // Modes count from 1: workMode 2 picks modes[1], "repeater Tx", and anything outside 1 to 3
  // gives "?".
  const std::string mode = s.workMode >= 1 && s.workMode <= 3 ? modes[s.workMode - 1] : "?";
  return "power " + std::to_string(s.power) + ", band " + band + ", bandwidth " + width +
         ", encryption " + (s.key.empty() ? std::string("off") : s.key) + ", " +
         (s.fixedMode ? "fixed " + std::to_string(s.fixedChannel) : std::string("hopping")) +
         ", " + mode;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tolvane;
  SimFlags flags = ParseSimFlags(std::vector<std::string>(argv + 1, argv + argc));
  // Checked before the error, so help wins when both are set.
  if (flags.help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  if (!flags.error.empty()) {
    std::fprintf(stderr, "tolvane-module-sim: %s\n", flags.error.c_str());
    return 2;
  }

  // Signals are taken by sigwait below; the simulator's thread inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // Must come before Start(): a thread created with these signals unblocked could take one, and
  // its default action would end the process before Stop() runs.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  flags.config.onEvent = PrintLine;
  ModuleSimulator simulator(flags.config);
  if (!simulator.Start()) {
    std::fprintf(stderr, "tolvane-module-sim: %s\n", simulator.lastError().c_str());
    return 1;
  }
  const ModuleSettings settings = simulator.settings();
  PrintLine("Module simulator on com " + std::to_string(simulator.comNumber()) + " (" +
            simulator.slavePath() + "), UART " + std::to_string(settings.uartBaud) +
            " baud, model " + std::string(ModelName(settings.model)));
  PrintLine("Port link: " + simulator.linkPath());
  PrintLine("Settings: " + Describe(settings));
  PrintLine("Stop with Ctrl-C.");

  int signal = 0;
  // A signal that came during startup is still pending, so this returns at once.
  sigwait(&stopSignals, &signal);
  simulator.Stop();
  PrintLine("Stopped; link removed.");
  return 0;
}
