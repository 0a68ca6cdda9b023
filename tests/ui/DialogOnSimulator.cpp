#include "DialogOnSimulator.h"

#include "ExchangeChecks.h"
#include "model/ContextLock.h"
#include "ui/CAssistantDlg.h"

namespace tolvane::testing {

namespace {

// Long enough for any exchange the tests wait for; only a fault waits it out.
constexpr int kPatienceMs = 20000;
// How many polls' worth of a flood the worker reads before the test looks at the result.
constexpr std::uint64_t kFloodPolls = 5;

}  // namespace

DialogOnSimulator::DialogOnSimulator(SimulatorSetup setup)
    : module_(setup.module), baud_(setup.module.uartBaud) {
  sim().SetFaults(setup.faults);
  dialog_ = std::make_unique<CAssistantDlg>(ctx_, module_.where());
  dialog_->show();
}

DialogOnSimulator::~DialogOnSimulator() = default;

bool DialogOnSimulator::Open() {
  if (!OpenSimPort(*dialog_, baud_)) return false;
  // The worker polls the port through the context; counting there leaves it as it was.
  ContextLock hold(ctx_.mutex);
  ctx_.hPort = std::make_unique<CountedPort>(std::move(ctx_.hPort), polls_);
  return true;
}

bool DialogOnSimulator::Read() {
  Click(*dialog_, "IDC_READ");
  return WaitUntil(
      [&] {
        const std::vector<std::string> heard = sim().commandsReceived();
        return !heard.empty() && heard.back() == "ATE" && WorkerAtRest(*dialog_) &&
               WindowShowsWholeLog(*dialog_);
      },
      kPatienceMs);
}

bool DialogOnSimulator::WaitForShownLine(const std::string& line, size_t from) {
  return WaitUntil([&] {
    return ctx_.LogText().find(line, from) != std::string::npos && WindowShowsWholeLog(*dialog_);
  });
}

bool DialogOnSimulator::WaitForCommands(size_t count) {
  return testing::WaitForCommands(sim(), count);
}

bool DialogOnSimulator::WaitUntilWorkerHasReadTheModule() {
  // Every command the worker sent has been heard, so its answer is queued...
  if (!sim().WaitUntilCaughtUp(std::chrono::milliseconds(kPatienceMs))) return false;
  // ... and has gone out...
  const bool settled =
      WaitUntil([&] { return sim().WaitForOutputSettled(std::chrono::milliseconds(0)); },
                kPatienceMs);
  if (!settled) return false;
  // ... and a poll begun after that found the line empty.
  const std::uint64_t begun = polls_->started;
  return WaitUntil(
      [&] { return polls_->lastEmpty > begun || polls_->ended >= begun + kFloodPolls; });
}

void DialogOnSimulator::EndDialog() {
  dialog_.reset();
}

bool WaitWhileAnIdleWorkerPolls(std::uint64_t count) {
  TestPorts ports;
  LinkContext ctx;
  CAssistantDlg dialog(ctx, ports.where);
  const auto polled = std::make_shared<PollCount>();
  {
    ContextLock hold(ctx.mutex);
    ctx.hPort = std::make_unique<CountedPort>(nullptr, polled);
    ctx.portOpen = true;
  }
  return WaitUntil([&] { return polled->ended >= count; });
}

}  // namespace tolvane::testing
