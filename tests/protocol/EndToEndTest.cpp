// The engine end to end: the real worker thread and serial layer on a pseudo-terminal, the
// module simulator at the other end, and the fake dialog showing what the module holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeDialog.h"
#include "NamedCase.h"
#include "PollClock.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "module-sim/ModuleSimulator.h"
#include "protocol/LinkEngine.h"
#include "protocol/LinkWorker.h"
#include "serial/SerialPort.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

using testing::TempDir;
using testing::WaitUntil;

// What the dialog shows for a module, written out rather than looked up in the assistant's tables,
// so that a wrong entry there shows here.
struct Shown {
  std::string power;
  std::string band;
  std::string uart;
  std::string bandwidth;
  int bandwidthMHz = 0;  // as the engine learns it
  std::string channel{};  // the fixed channel's text; empty when hopping
  std::string subMode{};  // the repeater sub-mode's text; empty unless a repeater
};

// These two models answer a working-mode query with a value. For the other models used here
// WorkModeLine expects a refusal, and ExpectDialogShows expects the mode controls to be disabled.
bool HasWorkModes(ModuleModel model) {
  return model == ModuleModel::Standard || model == ModuleModel::Compact;
}

// The version line ends with one more blank line than the other success lines. The tests compare
// the whole log for equality, so the exact line breaks matter.
std::string VersionLine() {
  return "\r\nGet Version Done!\r\n\r\n";
}
std::string PowerLine() {
  return "\r\nGet Power Done!\r\n";
}
std::string BandLine() {
  return "\r\nGet Frequency Done!\r\n";
}
std::string BaudLine() {
  return "\r\nGet Baudrate Done!\r\n";
}
// An empty key stands for encryption switched off, and the log then names the encryption state
// instead of the code.
std::string KeyLine(const ModuleSettings& s) {
  return s.key.empty() ? "\r\nGet Encryption State Done!\r\n" : "\r\nGet Encryption Code Done!\r\n";
}
std::string BandwidthLine() {
  return "\r\nGet Bandwidth Done!\r\n";
}
std::string HoppingLine(const ModuleSettings& s) {
  return s.fixedMode ? "\r\nGet Fixed Frequency Done!\r\n" : "\r\nGet Hopping Mode Done!\r\n";
}
// A refusal is an ordinary answer here: it is logged like a value, and a read-all chain still runs
// on to its closing command.
std::string WorkModeLine(const ModuleSettings& s) {
  if (s.model == ModuleModel::Ground) return "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n";
  if (s.model == ModuleModel::Legacy) {
    return "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n";
  }
  return "\r\nGet Working Mode Done!\r\n";
}

// Holds both ends of the link. StartModule brings them up, Run or ReadAll issues requests as the
// dialog would, and the tests then compare the simulator, ctx_ and dialog_. The worker runs on its
// own thread, so ctx_ fields are touched only under ctx_.mutex. worker_ is declared last and so
// destroyed before the context and dialog it was given.
class EndToEnd : public ::testing::Test {
 protected:
  void TearDown() override {
    // The worker stops first, so nothing uses the port while it is closed and the counts checked
    // below are final. Either pointer can still be null when a test ends before StartModule has
    // created the object.
    if (worker_) worker_->Stop();
    ClosePort();
    if (simulator_) simulator_->Stop();
    EXPECT_EQ(dialog_.lockViolations(), 0);
    EXPECT_TRUE(dialog_.misuses().empty());
  }

  // The order matters: the simulator must be running before its port number can be opened, and the
  // port is in ctx_ before the worker makes its first pass. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void StartModule(const ModuleSettings& settings, const SimFaults& faults = {}) {
    SimConfig config;
    config.portDirectory = dir_.path() + "/ports";
    config.settings = settings;
    config.faults = faults;
    simulator_ = std::make_unique<ModuleSimulator>(config);
    ASSERT_TRUE(simulator_->Start()) << simulator_->lastError();
    // The PC side opens at the rate the module is set to, so each case also exercises its own baud
    // rate.
    OpenPortAt(settings.uartBaud);
    worker_ = std::make_unique<LinkWorker>(ctx_, dialog_);
    worker_->Start();
  }

  // Also serves to reopen the port in mid-test, since create_directories accepts a directory that
  // already exists. The call to OpenPort is made without the context lock.
  void OpenPortAt(int baud) {
    std::filesystem::create_directories(dir_.path() + "/dev");
    const PortLocations where{dir_.path() + "/dev", dir_.path() + "/ports"};
    std::unique_ptr<SerialPort> port;
    ASSERT_EQ(OpenPort(where, simulator_->comNumber(), baud, port), OpenStatus::Opened);
    // The port and its flag change under one hold, so the worker cannot see portOpen set while
    // hPort is still empty. ClosePort clears them in the same way.
    ContextLock hold(ctx_.mutex);
    ctx_.hPort = std::move(port);
    ctx_.portOpen = true;
  }

  void ClosePort() {
    ContextLock hold(ctx_.mutex);
    ctx_.portOpen = false;
    ctx_.hPort.reset();
  }

  // Stores the values a button handler would, starts the request and waits until the worker
  // is idle again with `line` as the only new log text.
  void Run(PendingOp op, const std::function<void(LinkContext&)>& values, const std::string& line) {
    {
      ContextLock hold(ctx_.mutex);
      // Clearing the log before the request starts is what lets the wait below demand exact
      // equality and so catch extra lines as well as missing ones.
      ctx_.logText.clear();
      // The get requests pass an empty function, and calling that would throw.
      if (values) values(ctx_);
    }
    StartRequest(ctx_, op);
    // Both conditions are needed: the text alone could match while the worker is still finishing,
    // and idle alone is also the state before the request gets going. EXPECT rather than ASSERT
    // lets the remaining steps of a test run after a failure.
    EXPECT_TRUE(WaitUntil([&] { return Log() == line && State() == RX_IDLE; }))
        << "request " << op << " logged \"" << Log() << "\" in state " << State();
  }

  void ReadAll() {
    {
      ContextLock hold(ctx_.mutex);
      ctx_.logText.clear();
      // Set before the request starts, so that a test waiting for this flag to clear cannot
      // succeed before the chain has begun.
      ctx_.readAll = true;
    }
    StartRequest(ctx_, OP_READ_ALL);
  }

  bool WaitForIdle() {
    return WaitUntil([&] { return State() == RX_IDLE; });
  }

  std::string Log() const { return ctx_.LogText(); }
  RxState State() const { return ctx_.RequestProgress().rxState; }
  bool ReadAllFlag() const { return ctx_.RequestProgress().readAll; }

  // Every control and learnt value shows what `module` holds, as `shown` spells it.
  void ExpectDialogShows(const ModuleSettings& module, const Shown& shown) {
    EXPECT_EQ(dialog_.SelectedText(IDC_POWER), shown.power);
    EXPECT_EQ(dialog_.SelectedText(IDC_BAND), shown.band);
    EXPECT_EQ(dialog_.SelectedText(IDC_UART_BAUD), shown.uart);
    EXPECT_EQ(dialog_.SelectedText(IDC_BANDWIDTH), shown.bandwidth);
    // The key alone decides three things: which of the two encryption buttons is checked, whether
    // the code field is enabled, and, further down, the text in codeText.
    const bool encrypted = !module.key.empty();
    EXPECT_EQ(dialog_.Checked(IDC_ENC_ENABLE), encrypted);
    EXPECT_EQ(dialog_.Checked(IDC_ENC_DISABLE), !encrypted);
    EXPECT_EQ(dialog_.Enabled(IDC_CODE), encrypted);
    EXPECT_EQ(dialog_.Checked(IDC_FIXED), module.fixedMode);
    EXPECT_EQ(dialog_.Checked(IDC_HOPPING), !module.fixedMode);
    EXPECT_EQ(dialog_.Enabled(IDC_FIXED_FREQ), module.fixedMode);
    // When hopping, the channel list must be disabled, but its selection is left unchecked because
    // no channel applies.
    if (module.fixedMode) {
      EXPECT_EQ(dialog_.SelectedText(IDC_FIXED_FREQ), shown.channel);
    }
    if (HasWorkModes(module.model)) {
      EXPECT_TRUE(dialog_.Enabled(IDC_SET_MODE));
      EXPECT_EQ(dialog_.Checked(IDC_P2P), module.workMode == 1);
      // Modes 2 and 3 both check the repeater button and differ only in the list beside it: 2
      // shows "Tx" and 3 shows "Repeater".
      EXPECT_EQ(dialog_.Checked(IDC_REPEATER), module.workMode != 1);
      if (module.workMode != 1) {
        EXPECT_EQ(dialog_.SelectedText(IDC_MODE), shown.subMode);
      }
    } else {
      // The simulated module still has a workMode value in its settings, yet neither button may be
      // checked, because the module refused to report it.
      EXPECT_FALSE(dialog_.Enabled(IDC_SET_MODE));
      EXPECT_FALSE(dialog_.Checked(IDC_P2P));
      EXPECT_FALSE(dialog_.Checked(IDC_REPEATER));
    }
    // The worker may still be running, so the learnt values are read under the lock and in one
    // hold.
    ContextLock hold(ctx_.mutex);
    EXPECT_EQ(ctx_.codeText, module.key);
    EXPECT_EQ(ctx_.band, module.band);
    EXPECT_EQ(ctx_.bandwidthMHz, shown.bandwidthMHz);
    EXPECT_EQ(ctx_.fixedMode, module.fixedMode);
    if (module.fixedMode) {
      EXPECT_EQ(ctx_.fixedFreqSel, shown.channel);
    }
  }

  TempDir dir_;
  std::unique_ptr<ModuleSimulator> simulator_;
  LinkContext ctx_;
  FakeDialog dialog_;
  std::unique_ptr<LinkWorker> worker_;
};

// Read all --------------------------------------------------------------------------------------

struct ModuleCase {
  const char* name;
  ModuleSettings settings;
  Shown shown;
};

// The rows mix models, hopping and fixed channels, and set and empty keys. The shown channel is
// the module's number without its last digit: 14404 appears as "1440" and 8235 as "823". Bandwidth
// codes are not megahertz: 1, 2, 3 and 5 appear as 3M, 5M, 10M and 20M.
const ModuleCase kModules[] = {
    {.name = "StandardFixedRepeater",
     .settings = {.model = ModuleModel::Standard, .power = 3, .band = 2, .bandwidthCode = 2,
                  .uartBaud = 57600, .key = "654321", .fixedMode = true, .fixedChannel = 14404,
                  .workMode = 3},
     .shown = {.power = "High", .band = "1.4GHz", .uart = "57600", .bandwidth = "5M",
               .bandwidthMHz = 5, .channel = "1440", .subMode = "Repeater"}},
    {.name = "StandardHoppingTx",
     .settings = {.model = ModuleModel::Standard, .power = 1, .band = 1, .bandwidthCode = 3,
                  .uartBaud = 9600, .key = "", .fixedMode = false, .workMode = 2},
     .shown = {.power = "Low", .band = "800MHz", .uart = "9600", .bandwidth = "10M",
               .bandwidthMHz = 10, .subMode = "Tx"}},
    {.name = "CompactPointToPoint",
     .settings = {.model = ModuleModel::Compact, .power = 2, .band = 3, .bandwidthCode = 5,
                  .uartBaud = 115200, .key = "", .fixedMode = true, .fixedChannel = 24415,
                  .workMode = 1},
     .shown = {.power = "Middle", .band = "2.4GHz", .uart = "115200", .bandwidth = "20M",
               .bandwidthMHz = 20, .channel = "2441"}},
    {.name = "GroundUnit",
     .settings = {.model = ModuleModel::Ground, .power = 2, .band = 1, .bandwidthCode = 1,
                  .uartBaud = 19200, .key = "100001", .fixedMode = true, .fixedChannel = 8235,
                  .workMode = 1},
     .shown = {.power = "Middle", .band = "800MHz", .uart = "19200", .bandwidth = "3M",
               .bandwidthMHz = 3, .channel = "823"}},
    {.name = "OlderUnit",
     .settings = {.model = ModuleModel::Legacy, .power = 1, .band = 2, .bandwidthCode = 3,
                  .uartBaud = 128000, .key = "999999", .fixedMode = false, .workMode = 1},
     .shown = {.power = "Low", .band = "1.4GHz", .uart = "128000", .bandwidth = "10M",
               .bandwidthMHz = 10}},
};

class ReadAllEndToEnd : public EndToEnd, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ReadAllEndToEnd, FillsTheDialogWithEveryValueTheModuleHolds) {
  const ModuleSettings& module = GetParam().settings;
  StartModule(module);

  ReadAll();
  // The state may pass through idle without the chain being over, so the flag has to be clear as
  // well.
  ASSERT_TRUE(WaitUntil([&] { return !ReadAllFlag() && State() == RX_IDLE; }))
      << "log so far: " << Log();

  // The log must hold one line for each of the eight queries, in the order they are sent.
  EXPECT_EQ(Log(), VersionLine() + PowerLine() + BandLine() + BaudLine() + KeyLine(module) +
                       BandwidthLine() + HoppingLine(module) + WorkModeLine(module));
  // Ten commands in all: one to enter configuration mode, the eight queries, and ATE, after which
  // the simulator must be out of that mode. The working-mode query is sent even to models that
  // refuse it.
  EXPECT_EQ(simulator_->commandsReceived(),
            (Strings{"+++", "AT^GVER", "AT^GPWR", "AT^GCHN", "AT^GBR", "AT^GKEY", "AT^GBW",
                     "AT^GFIX", "AT^GSDMD", "ATE"}));
  EXPECT_FALSE(simulator_->configMode());
  ExpectDialogShows(module, GetParam().shown);
  // A compact module still shows its band, but the list and its set button are disabled.
  const bool compact = module.model == ModuleModel::Compact;
  EXPECT_EQ(dialog_.Enabled(IDC_BAND), !compact);
  EXPECT_EQ(dialog_.Enabled(IDC_SET_BAND), !compact);
  EXPECT_TRUE(dialog_.warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ReadAllEndToEnd, ::testing::ValuesIn(kModules), CaseName());

// Single requests -------------------------------------------------------------------------------

struct SetStep {
  const char* name;
  PendingOp op;
  // Run calls this with ctx_.mutex held, which is what the TOLVANE_REQUIRES marks on the lambdas
  // state.
  std::function<void(LinkContext&)> values;
  std::string line;
  // Judges the simulator's own settings after the request, so a success line in the log is not
  // enough to pass.
  std::function<bool(const ModuleSettings&)> applied;
};

TEST_F(EndToEnd, EverySingleSetAndGetReachesTheModule) {
  StartModule({});  // power 2, 2.4 GHz, 20 MHz, 115200, no encryption, hopping, point to point
  // The steps run in order on one module and build on each other: a key is set before encryption
  // is switched off, and a channel is fixed before hopping returns, so both reversals have
  // something to undo. The bandwidth request is an index counted from zero: index 1 becomes code
  // 2, which is 5 MHz.
  const SetStep sets[] = {
      {"power", OP_SET_POWER, [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqPower = 1; },
       "\r\nSet Power Done!\r\n", [](const ModuleSettings& m) { return m.power == 1; }},
      {"band", OP_SET_BAND, [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBand = 2; },
       "\r\nSet Frequency Done!\r\n", [](const ModuleSettings& m) { return m.band == 2; }},
      {"bandwidth", OP_SET_BANDWIDTH,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqBandwidthIndex = 1; },
       "\r\nSet Bandwidth Done\r\n", [](const ModuleSettings& m) { return m.bandwidthCode == 2; }},
      {"key", OP_SET_KEY,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("123456"); },
       "\r\nSet Encryption Done!\r\n", [](const ModuleSettings& m) { return m.key == "123456"; }},
      {"encryption off", OP_SET_KEY,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.keyText.Assign("9174"); },
       "\r\nSet Encryption Done!\r\n", [](const ModuleSettings& m) { return m.key.empty(); }},
      {"fixed channel", OP_SET_HOPPING,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) {
         // One request serves both directions and logs the same line for both. This flag picks
         // between them, and the text matters only when it is true.
         c.fixedMode = true;
         c.fixedFreqText.Assign("14354");
       },
       "\r\nSetting Fixed-Frequency Done\r\n",
       [](const ModuleSettings& m) { return m.fixedMode && m.fixedChannel == 14354; }},
      {"hopping", OP_SET_HOPPING,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.fixedMode = false; },
       "\r\nSetting Fixed-Frequency Done\r\n",
       [](const ModuleSettings& m) { return !m.fixedMode; }},
      {"working mode", OP_SET_WORK_MODE,
       [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqWorkMode = 3; },
       "\r\nSetting Working Mode Done\r\n",
       [](const ModuleSettings& m) { return m.workMode == 3; }},
  };
  for (const SetStep& step : sets) {
    SCOPED_TRACE(step.name);
    Run(step.op, step.values, step.line);
    EXPECT_TRUE(step.applied(simulator_->settings()));
  }
  {
    // Only set requests have run so far, so these values must have been learnt from the sets
    // themselves.
    ContextLock hold(ctx_.mutex);
    EXPECT_EQ(ctx_.band, 2);
    EXPECT_EQ(ctx_.bandwidthMHz, 5);
  }

  // Differs from what the sets left behind in power, band, bandwidth, key, channel and working
  // mode, so a get that changed nothing would be noticed. The baud rate stays at 115200 because
  // the port is open at that rate.
  const ModuleSettings changed{.model = ModuleModel::Standard, .power = 3, .band = 1,
                               .bandwidthCode = 3, .uartBaud = 115200, .key = "765432",
                               .fixedMode = true, .fixedChannel = 8210, .workMode = 2};
  // Changes the module directly, without a request, so the dialog can learn the new values only
  // through the gets that follow.
  simulator_->SetSettings(changed);
  Run(OP_GET_POWER, {}, PowerLine());
  Run(OP_GET_BAND, {}, BandLine());
  Run(OP_GET_UART_BAUD, {}, BaudLine());
  Run(OP_GET_KEY, {}, KeyLine(changed));
  Run(OP_GET_BANDWIDTH, {}, BandwidthLine());
  Run(OP_GET_HOPPING, {}, HoppingLine(changed));
  Run(OP_GET_WORK_MODE, {}, WorkModeLine(changed));
  ExpectDialogShows(changed, {.power = "High", .band = "800MHz", .uart = "115200",
                              .bandwidth = "10M", .bandwidthMHz = 10, .channel = "821",
                              .subMode = "Tx"});

  // The module's UART moves; the PC port stays until it is opened again at the new rate.
  Run(
      OP_SET_UART_BAUD, [](LinkContext& c) TOLVANE_REQUIRES(c.mutex) { c.reqUartBaud = 38400; },
      "\r\nSet Baudrate Done!\r\n");
  EXPECT_EQ(simulator_->settings().uartBaud, 38400);
  // The worker keeps running while the port is exchanged.
  ClosePort();
  OpenPortAt(38400);
  Run(OP_GET_UART_BAUD, {}, BaudLine());
  EXPECT_EQ(dialog_.SelectedText(IDC_UART_BAUD), "38400");
}

// Faults ---------------------------------------------------------------------------------------

TEST_F(EndToEnd, SilentStepIsReportedAndTheChainGoesOn) {
  const ModuleSettings module{.model = ModuleModel::Standard, .power = 3, .band = 2,
                              .bandwidthCode = 2, .uartBaud = 115200, .key = "",
                              .fixedMode = false, .workMode = 1};
  SimFaults faults;
  // The module gives no answer to the band query alone.
  faults.silentOn = {"AT^GCHN"};
  StartModule(module, faults);

  ReadAll();
  ASSERT_TRUE(WaitUntil([&] { return !ReadAllFlag() && State() == RX_IDLE; })) << Log();

  EXPECT_EQ(Log(), VersionLine() + PowerLine() + "\r\nGet Frequency Failed.\r\n" + BaudLine() +
                       KeyLine(module) + BandwidthLine() + HoppingLine(module) +
                       WorkModeLine(module));
  EXPECT_EQ(simulator_->commandsReceived().back(), "ATE");
  // With no answer there is no band to show, so the list must have no selection rather than a
  // guessed one.
  EXPECT_EQ(dialog_.Selection(IDC_BAND), -1);
}

TEST_F(EndToEnd, BootingModuleEndsTheChain) {
  SimFaults faults;
  // A full minute, so that the chain meets a module that is still booting.
  faults.bootMs = 60000;
  StartModule({}, faults);

  ReadAll();
  ASSERT_TRUE(WaitUntil([&] { return !ReadAllFlag() && State() == RX_IDLE; })) << Log();

  EXPECT_EQ(Log(), "Device is booting, Please wait!\r\n");
  // The chain ends at the first command: no query follows, and no ATE either.
  EXPECT_EQ(simulator_->commandsReceived(), Strings{"+++"});
}

TEST_F(EndToEnd, UnreadablePowerStopsAChainBeforeAnythingWasRead) {
  SimFaults faults;
  faults.garbleOn = {"AT^GPWR"};
  StartModule({}, faults);

  ReadAll();
  // This waits for the log text and not for the flag, as the other chain tests do, because here
  // the flag stays set and such a wait would run out.
  ASSERT_TRUE(WaitUntil([&] { return Log() == VersionLine() + "\r\nGet Power Failed\r\n"; }))
      << Log();
  ASSERT_TRUE(WaitForIdle());
  // Past a whole silence window of the worker's, nothing more has been sent and the chain
  // flag stays.
  ASSERT_TRUE(PollClock().WaitPasses(kSilenceLimit + 5));
  // No ATE is among the commands, unlike after a silent step, where the chain carries on to its
  // end.
  EXPECT_EQ(simulator_->commandsReceived(), (Strings{"+++", "AT^GVER", "AT^GPWR"}));
  EXPECT_EQ(Log(), VersionLine() + "\r\nGet Power Failed\r\n");
  EXPECT_EQ(State(), RX_IDLE);
  EXPECT_TRUE(ReadAllFlag());
}

}  // namespace
}  // namespace tolvane
