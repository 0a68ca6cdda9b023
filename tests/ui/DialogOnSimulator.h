#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CountedPort.h"
#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "module-sim/ModuleSimulator.h"

namespace tolvane {
class CAssistantDlg;
}

namespace tolvane::testing {

// The module the dialog meets.
struct SimulatorSetup {
  ModuleSettings module{};
  SimFaults faults{};
};

// The real dialog against the module simulator: the simulator serves in this process on a
// pseudo-terminal linked into the test's own port directory, the dialog is built (and shown)
// over a context of its own and lists that port, and every warning box is written down and,
// unless told otherwise, answered with OK. The waits are bounded and run the event loop.
class DialogOnSimulator {
 public:
  explicit DialogOnSimulator(SimulatorSetup setup = {});
  ~DialogOnSimulator();
  DialogOnSimulator(const DialogOnSimulator&) = delete;
  DialogOnSimulator& operator=(const DialogOnSimulator&) = delete;

  CAssistantDlg& dialog() { return *dialog_; }
  LinkContext& ctx() { return ctx_; }
  ModuleSimulator& sim() { return module_.sim(); }
  const PortLocations& where() const { return module_.where(); }
  WarningCatcher& warnings() { return warnings_; }

  // Opens the simulator's port at the module's rate as set up; true once the dialog shows it
  // open. The worker's
  // polls of the port are counted from here on.
  bool Open();
  // Presses Read and waits until the module has heard the chain's closing "ATE", the worker
  // is at rest and the log window shows the whole log.
  bool Read();
  // Waits until `line` is logged at or after `from` and the refresh after it has run.
  bool WaitForShownLine(const std::string& line, size_t from = 0);
  bool WaitForCommands(size_t count);

  // How many polls of the open port have ended so far.
  std::uint64_t polls() const { return polls_->ended; }
  // Waits until the module has said all it will say of its own accord and the worker has read
  // the line dry; during a flood, which keeps the line full, until the worker has read a few
  // more polls' worth. Whatever the module sent is then in the worker's hands.
  bool WaitUntilWorkerHasReadTheModule();

  // Ends the dialog (its worker stops); the context, the module and the warnings stay.
  void EndDialog();

 private:
  SimulatedModule module_;
  int baud_;
  WarningCatcher warnings_;
  LinkContext ctx_;
  std::unique_ptr<CAssistantDlg> dialog_;
  std::shared_ptr<PollCount> polls_ = std::make_shared<PollCount>();
};

// Waits while the worker of another dialog, over a port with nothing to say, polls `count`
// times: as long as `count` polls of any worker take, for tests that show a worker has
// stopped.
bool WaitWhileAnIdleWorkerPolls(std::uint64_t count);

}  // namespace tolvane::testing
