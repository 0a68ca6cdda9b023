// The engine's records of finished requests: for each request and each way it can end, the
// row, the outcome and the value learnt, whatever the log says.
#include "EngineFixture.h"
#include "model/ContextLock.h"

namespace tolvane {
namespace {

using enum RequestOutcome;

// The values the dialog stores for a set before its request starts.
struct Stored {
  int reqPower = 0;
  int reqBand = 0;
  int reqUartBaud = 0;
  // An index into the bandwidth choices, not a value in MHz: the record for index 1 reads "5".
  int reqBandwidthIndex = 0;
  int reqWorkMode = 0;
  // The text 9174 is recorded as "off", or 7958 when the compact model is set; another code is
  // recorded as it stands.
  std::string keyText{};
  // Holds the channel in the module's own form, such as 24615. It matters only in fixed mode;
  // otherwise a finished set is recorded as "hopping".
  std::string fixedFreqText{};
};

// One finished request: the state the worker waits in, what the module says there, and the single
// record that must come out of it.
struct RecordCase {
  const char* name;
  RxState state;  // where the worker waits
  // Used by the handshake rows, where the state alone does not tell which request is waiting. The
  // other rows leave it at OP_READ_ALL and still expect, say, OP_GET_POWER, so there the recorded
  // request must come from the state.
  PendingOp pending = OP_READ_ALL;
  std::string answer{};  // empty: the module stays silent
  ContextBefore before{};
  Stored stored{};
  // A version read has no request of its own and is recorded as OP_READ_ALL.
  PendingOp op;  // the row recorded
  RequestOutcome outcome;
  // Filled for Done only. A refused, failed, silent or booting request learns nothing, so its
  // value must be empty even when a wanted value was stored, as in SetPowerRefused.
  std::string value{};
};

// Values are recorded as codes or plain numbers, not as the dialog's text: 800MHz gives "1",
// "^GBW:1,3" gives "10" and Master gives "1". An unknown bandwidth code is still Done, with value
// "0". Refused stands for an answer that turns the request down, such as ERROR, KTZ or UNSUPPORT,
// the last two even when OK follows; Failed stands for one that cannot be read. The band read has
// no Failed row, since an unreadable band leaves the read waiting, as a later test shows.
const RecordCase kRecordCases[] = {
    // The handshake: the pending request ends before its command goes out.
    {.name = "HandshakeBooting",
     .state = RX_AWAIT_CONFIG,
     .pending = OP_GET_POWER,
     .answer = "Device Booting",
     .op = OP_GET_POWER,
     .outcome = Booting},
    {.name = "HandshakeAnsweredOtherwise",
     .state = RX_AWAIT_CONFIG,
     .pending = OP_SET_BAND,
     .answer = "what?",
     .op = OP_SET_BAND,
     .outcome = Failed},
    {.name = "HandshakeSilent",
     .state = RX_AWAIT_CONFIG,
     .pending = OP_READ_ALL,
     .op = OP_READ_ALL,
     .outcome = Silent},

    // Reads.
    {.name = "VersionDone",
     .state = RX_GET_VERSION,
     .answer = "\r\n^GVER:TLV-Q386 V1.0.4\r\nOK\r\n",
     .op = OP_READ_ALL,
     .outcome = Done,
     .value = "^GVER:TLV-Q386 V1.0.4"},
    {.name = "VersionSilent", .state = RX_GET_VERSION, .op = OP_READ_ALL, .outcome = Silent},
    {.name = "PowerDone",
     .state = RX_GET_POWER,
     .answer = "\r\n^GPWR:3\r\nOK\r\n",
     .op = OP_GET_POWER,
     .outcome = Done,
     .value = "3"},
    {.name = "PowerFailed",
     .state = RX_GET_POWER,
     .answer = "^GPWR:x",
     .op = OP_GET_POWER,
     .outcome = Failed},
    {.name = "PowerSilent", .state = RX_GET_POWER, .op = OP_GET_POWER, .outcome = Silent},
    {.name = "BandDone",
     .state = RX_GET_BAND,
     .answer = "^GCHN:800MHz",
     .op = OP_GET_BAND,
     .outcome = Done,
     .value = "1"},
    {.name = "BandSilent", .state = RX_GET_BAND, .op = OP_GET_BAND, .outcome = Silent},
    {.name = "UartBaudDone",
     .state = RX_GET_UART_BAUD,
     .answer = "^GBR:57600",
     .op = OP_GET_UART_BAUD,
     .outcome = Done,
     .value = "57600"},
    {.name = "UartBaudOfTheCompactModel",
     .state = RX_GET_UART_BAUD,
     .answer = "UART1: 128000,8,N,1",
     .before = {.compactModel = true},
     .op = OP_GET_UART_BAUD,
     .outcome = Done,
     .value = "128000"},
    {.name = "UartBaudSilent",
     .state = RX_GET_UART_BAUD,
     .op = OP_GET_UART_BAUD,
     .outcome = Silent},
    {.name = "KeyCode",
     .state = RX_GET_KEY,
     .answer = "^GKEY:\"654321\"",
     .op = OP_GET_KEY,
     .outcome = Done,
     .value = "654321"},
    {.name = "KeyOff",
     .state = RX_GET_KEY,
     .answer = "^GKEY:9174",
     .op = OP_GET_KEY,
     .outcome = Done,
     .value = "off"},
    {.name = "KeyOffOfTheCompactModel",
     .state = RX_GET_KEY,
     .answer = "^GKEY:7958",
     .before = {.compactModel = true},
     .op = OP_GET_KEY,
     .outcome = Done,
     .value = "off"},
    {.name = "KeySilent", .state = RX_GET_KEY, .op = OP_GET_KEY, .outcome = Silent},
    {.name = "BandwidthDone",
     .state = RX_GET_BANDWIDTH,
     .answer = "^GBW:1,3",
     .op = OP_GET_BANDWIDTH,
     .outcome = Done,
     .value = "10"},
    {.name = "BandwidthOfAnUnknownCode",
     .state = RX_GET_BANDWIDTH,
     .answer = "^GBW:1,4",
     .op = OP_GET_BANDWIDTH,
     .outcome = Done,
     .value = "0"},
    {.name = "BandwidthFailed",
     .state = RX_GET_BANDWIDTH,
     .answer = "^GBW",
     .op = OP_GET_BANDWIDTH,
     .outcome = Failed},
    {.name = "BandwidthSilent",
     .state = RX_GET_BANDWIDTH,
     .op = OP_GET_BANDWIDTH,
     .outcome = Silent},
    {.name = "Hopping",
     .state = RX_GET_HOPPING,
     .answer = "DLF:0,0",
     .op = OP_GET_HOPPING,
     .outcome = Done,
     .value = "hopping"},
    {.name = "FixedChannelOfThePlan",
     .state = RX_GET_HOPPING,
     .answer = "DLF:1,24215",
     .before = {.band = 3, .bandwidthMHz = 10},
     .op = OP_GET_HOPPING,
     .outcome = Done,
     .value = "24215"},
    {.name = "FixedChannelOutsideThePlan",
     .state = RX_GET_HOPPING,
     .answer = "DLF:1,12345",
     .before = {.band = 3, .bandwidthMHz = 10},
     .op = OP_GET_HOPPING,
     .outcome = Done,
     .value = "12345"},
    {.name = "FixedChannelWithNoPlanKnown",
     .state = RX_GET_HOPPING,
     .answer = "DLF:1,24215",
     .op = OP_GET_HOPPING,
     .outcome = Done,
     .value = "24215"},
    {.name = "FixedWithoutItsChannel",
     .state = RX_GET_HOPPING,
     .answer = "DLF:1",
     .op = OP_GET_HOPPING,
     .outcome = Failed},
    {.name = "HoppingUnknownMode",
     .state = RX_GET_HOPPING,
     .answer = "DLF:7,0",
     .op = OP_GET_HOPPING,
     .outcome = Failed},
    {.name = "HoppingSilent", .state = RX_GET_HOPPING, .op = OP_GET_HOPPING, .outcome = Silent},
    {.name = "WorkModeP2p",
     .state = RX_GET_WORK_MODE,
     .answer = "^GSDMD:Master",
     .op = OP_GET_WORK_MODE,
     .outcome = Done,
     .value = "1"},
    {.name = "WorkModeTx",
     .state = RX_GET_WORK_MODE,
     .answer = "^GSDMD:Slave",
     .op = OP_GET_WORK_MODE,
     .outcome = Done,
     .value = "2"},
    {.name = "WorkModeRepeater",
     .state = RX_GET_WORK_MODE,
     .answer = "^GSDMD:Repeater",
     .op = OP_GET_WORK_MODE,
     .outcome = Done,
     .value = "3"},
    {.name = "WorkModeNotAirUnit",
     .state = RX_GET_WORK_MODE,
     .answer = "^GSDMD:KTZ",
     .op = OP_GET_WORK_MODE,
     .outcome = Refused},
    {.name = "WorkModeUnsupported",
     .state = RX_GET_WORK_MODE,
     .answer = "UNSUPPORT",
     .op = OP_GET_WORK_MODE,
     .outcome = Refused},
    {.name = "WorkModeFailed",
     .state = RX_GET_WORK_MODE,
     .answer = "^GSDMD:?",
     .op = OP_GET_WORK_MODE,
     .outcome = Failed},
    {.name = "WorkModeSilent",
     .state = RX_GET_WORK_MODE,
     .op = OP_GET_WORK_MODE,
     .outcome = Silent},

    // Sets: the value put in force is the one stored for the request.
    {.name = "SetPowerDone",
     .state = RX_SET_POWER,
     .answer = "OK",
     .stored = {.reqPower = 2},
     .op = OP_SET_POWER,
     .outcome = Done,
     .value = "2"},
    {.name = "SetPowerRefused",
     .state = RX_SET_POWER,
     .answer = "ERROR",
     .stored = {.reqPower = 2},
     .op = OP_SET_POWER,
     .outcome = Refused},
    {.name = "SetPowerSilent", .state = RX_SET_POWER, .op = OP_SET_POWER, .outcome = Silent},
    {.name = "SetBandDone",
     .state = RX_SET_BAND,
     .answer = "OK",
     .stored = {.reqBand = 3},
     .op = OP_SET_BAND,
     .outcome = Done,
     .value = "3"},
    {.name = "SetBandRefused",
     .state = RX_SET_BAND,
     .answer = "ERROR",
     .stored = {.reqBand = 3},
     .op = OP_SET_BAND,
     .outcome = Refused},
    {.name = "SetUartBaudDone",
     .state = RX_SET_UART_BAUD,
     .answer = "OK",
     .stored = {.reqUartBaud = 38400},
     .op = OP_SET_UART_BAUD,
     .outcome = Done,
     .value = "38400"},
    {.name = "SetUartBaudRefused",
     .state = RX_SET_UART_BAUD,
     .answer = "ERROR",
     .op = OP_SET_UART_BAUD,
     .outcome = Refused},
    {.name = "SetUartBaudSilent",
     .state = RX_SET_UART_BAUD,
     .op = OP_SET_UART_BAUD,
     .outcome = Silent},
    {.name = "SetKeyCode",
     .state = RX_SET_KEY,
     .answer = "OK",
     .stored = {.keyText = "482913"},
     .op = OP_SET_KEY,
     .outcome = Done,
     .value = "482913"},
    {.name = "SetKeyOff",
     .state = RX_SET_KEY,
     .answer = "OK",
     .stored = {.keyText = "9174"},
     .op = OP_SET_KEY,
     .outcome = Done,
     .value = "off"},
    {.name = "SetKeyOffOfTheCompactModel",
     .state = RX_SET_KEY,
     .answer = "OK",
     .before = {.compactModel = true},
     .stored = {.keyText = "7958"},
     .op = OP_SET_KEY,
     .outcome = Done,
     .value = "off"},
    {.name = "SetKeyRefused",
     .state = RX_SET_KEY,
     .answer = "ERROR",
     .stored = {.keyText = "482913"},
     .op = OP_SET_KEY,
     .outcome = Refused},
    {.name = "SetBandwidthDone",
     .state = RX_SET_BANDWIDTH,
     .answer = "OK",
     .stored = {.reqBandwidthIndex = 1},
     .op = OP_SET_BANDWIDTH,
     .outcome = Done,
     .value = "5"},
    {.name = "SetBandwidthRefused",
     .state = RX_SET_BANDWIDTH,
     .answer = "ERROR",
     .op = OP_SET_BANDWIDTH,
     .outcome = Refused},
    {.name = "SetHopping",
     .state = RX_SET_HOPPING,
     .answer = "OK",
     .op = OP_SET_HOPPING,
     .outcome = Done,
     .value = "hopping"},
    {.name = "SetFixedChannel",
     .state = RX_SET_HOPPING,
     .answer = "OK",
     .before = {.fixedMode = true},
     .stored = {.fixedFreqText = "24615"},
     .op = OP_SET_HOPPING,
     .outcome = Done,
     .value = "24615"},
    {.name = "SetHoppingRefused",
     .state = RX_SET_HOPPING,
     .answer = "ERROR",
     .op = OP_SET_HOPPING,
     .outcome = Refused},
    {.name = "SetWorkModeDone",
     .state = RX_SET_WORK_MODE,
     .answer = "OK",
     .stored = {.reqWorkMode = 3},
     .op = OP_SET_WORK_MODE,
     .outcome = Done,
     .value = "3"},
    {.name = "SetWorkModeNotAirUnit",
     .state = RX_SET_WORK_MODE,
     .answer = "KTZ OK",
     .stored = {.reqWorkMode = 3},
     .op = OP_SET_WORK_MODE,
     .outcome = Refused},
    {.name = "SetWorkModeUnsupported",
     .state = RX_SET_WORK_MODE,
     .answer = "UNSUPPORT OK",
     .op = OP_SET_WORK_MODE,
     .outcome = Refused},
    {.name = "SetWorkModeSilent",
     .state = RX_SET_WORK_MODE,
     .op = OP_SET_WORK_MODE,
     .outcome = Silent},
};

// Adds to the engine fixture the two steps these cases need before the module answers: the values
// of a set, and the state and request the worker waits with.
class RecordOfARequest : public EngineTest, public ::testing::WithParamInterface<RecordCase> {
 protected:
  // Writes the values a set command would have stored, all under one hold of the context lock. The
  // lock is released on return, before Wait takes it again.
  void Store(const Stored& stored) {
    ContextLock hold(ctx_.mutex);
    ctx_.reqPower = stored.reqPower;
    ctx_.reqBand = stored.reqBand;
    ctx_.reqUartBaud = stored.reqUartBaud;
    ctx_.reqBandwidthIndex = stored.reqBandwidthIndex;
    ctx_.reqWorkMode = stored.reqWorkMode;
    // The two texts go in through Assign, while the numbers above are plain fields.
    ctx_.keyText.Assign(stored.keyText);
    ctx_.fixedFreqText.Assign(stored.fixedFreqText);
  }

  // Puts the engine straight into the waiting state, with no handshake and no command sent. State
  // and pending request change under the same lock, so they are not seen apart.
  void Wait(RxState state, PendingOp pending) {
    ContextLock hold(ctx_.mutex);
    ctx_.rxState = state;
    ctx_.pendingOp = pending;
  }
};

// The state is set last, after the context and the stored values, so that everything the answer is
// judged by is in place before the first poll.
TEST_P(RecordOfARequest, NamesTheRequestItsOutcomeAndTheValueLearnt) {
  const RecordCase& c = GetParam();
  Arrange(c.before);
  Store(c.stored);
  Wait(c.state, c.pending);

  if (c.answer.empty()) {
    // One empty poll beyond the limit ends the wait as silence. The check for exactly one record
    // below also shows that this poll count does not record the silence twice.
    EmptyPolls(kSilenceLimit + 1);
  } else {
    Arrive(c.answer);
  }

  // Serials start at 1, so asking for the records after 0 returns the whole history.
  const std::vector<RequestRecord> records = ctx_.RecordsAfter(0);
  // Ends the test on a wrong count, since front() on an empty vector is undefined; the log is
  // printed to show what the engine did instead.
  ASSERT_EQ(records.size(), 1u) << Log();
  const RequestRecord& record = records.front();
  // The fixture is built anew for each case, so the first record has serial 1.
  EXPECT_EQ(record.serial, 1u);
  EXPECT_EQ(record.op, c.op);
  // This is the state in which the request was waiting, not the one the engine moved on to. For a
  // handshake row it is RX_AWAIT_CONFIG, while the request recorded is the pending one.
  EXPECT_EQ(record.state, c.state);
  EXPECT_EQ(record.outcome, c.outcome);
  EXPECT_EQ(record.value, c.value);
}

// CaseName turns each row's name into the test name, so the names in the table must be unique.
INSTANTIATE_TEST_SUITE_P(RequestRecords, RecordOfARequest, ::testing::ValuesIn(kRecordCases),
                         CaseName());

// A read whose answer arrives in pieces is recorded once, when the answer is complete.
TEST_F(EngineTest, AReadLeftWaitingIsRecordedOnceItsAnswerIsComplete) {
  // The answer stops before the band itself. It is logged as failed, but the engine stays in
  // RX_GET_BAND, so the request has not ended and there is nothing to record yet.
  Answer(RX_GET_BAND, "^GCHN:");
  EXPECT_TRUE(ctx_.RecordsAfter(0).empty());
  EXPECT_EQ(State(), RX_GET_BAND);

  // The rest still finds the read waiting and completes it. A fixed channel that arrives late is
  // treated differently: its read has already failed and the engine is idle, so the text is
  // dropped.
  Poll("2.4GHz\r\nOK\r\n");

  const std::vector<RequestRecord> records = ctx_.RecordsAfter(0);
  // One record for two log lines: the early failure in the log leaves no record of its own.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].op, OP_GET_BAND);
  EXPECT_EQ(records[0].outcome, Done);
  // The record holds the band's number, 3 for 2.4GHz.
  EXPECT_EQ(records[0].value, "3");
  // The log still says both.
  EXPECT_EQ(Log(), "\r\nGet Frequency Failed!\r\n\r\nGet Frequency Done!\r\n");
}

// A key answer cut after its opening quote is logged as done, yet learnt no code: when the
// chain moves on, the read is recorded as failed.
TEST_F(EngineTest, AKeyAnswerCutAfterItsQuoteIsRecordedAsFailed) {
  // chainOk lets the chain leave the key step although the closing quote is missing, and leaving
  // the step is what ends the read and writes its record.
  Arrange({.readAll = true, .chainOk = true});
  Answer(RX_GET_KEY, "^GKEY:\"");

  const std::vector<RequestRecord> records = ctx_.RecordsAfter(0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].op, OP_GET_KEY);
  // The log and the record disagree here: the log line says "Done", so code that needs to know
  // whether a key was learnt has to look at the outcome, not at the log.
  EXPECT_EQ(records[0].outcome, Failed);
  EXPECT_EQ(records[0].value, "");
  EXPECT_EQ(Log(), "\r\nGet Encryption Code Done!\r\n");
}

// A whole read-all: one record per step, in chain order, with rising serials.
TEST_F(EngineTest, AReadAllRecordsEveryStepInOrder) {
  // chainOk is not set, so the run depends on readable answers: an unreadable power answer, for
  // example, would stop it at the second step.
  Arrange({.readAll = true});
  StartRequest(ctx_, OP_READ_ALL);
  Poll("\r\nEnter Config Mode\r\n");
  // The answers stand in the order of the chain, because each is taken by whatever step is
  // waiting. The version answer keeps its line ends and its OK to show that only the version line
  // ends up in the record.
  const std::vector<std::string> answers{"\r\n^GVER:TLV-A200 V2.3.7\r\nOK\r\n",
                                         "^GPWR:2",
                                         "^GCHN:1.4GHz",
                                         "^GBR:57600",
                                         "^GKEY:\"654321\"",
                                         "^GBW:1,2",
                                         "DLF:1,14404",
                                         "^GSDMD:Slave"};
  for (const std::string& answer : answers) Arrive(answer);
  // Neither this exit confirmation nor the successful handshake adds a record, so eight answers
  // make eight records.
  Poll("\r\nExit Config Mode\r\n");

  // Serial and outcome are left out, as they follow a rule: the serial is the index plus one and
  // the outcome is Done for every step.
  struct Expected {
    PendingOp op;
    std::string value;
  };
  // The version step comes first, under OP_READ_ALL. The bandwidth "1,2" is recorded as 5, in MHz,
  // and the hopping step keeps the module's 14404, not the "1440" that the fixed list shows.
  const std::vector<Expected> expected{{OP_READ_ALL, "^GVER:TLV-A200 V2.3.7"},
                                       {OP_GET_POWER, "2"},
                                       {OP_GET_BAND, "2"},
                                       {OP_GET_UART_BAUD, "57600"},
                                       {OP_GET_KEY, "654321"},
                                       {OP_GET_BANDWIDTH, "5"},
                                       {OP_GET_HOPPING, "14404"},
                                       {OP_GET_WORK_MODE, "2"}};
  const std::vector<RequestRecord> records = ctx_.RecordsAfter(0);
  // Ends the test on a different count, since the loop indexes both vectors with the same i.
  ASSERT_EQ(records.size(), expected.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // Serials rise by one without gaps, so an observer can ask for what it has not seen by giving
    // the last serial it knows.
    EXPECT_EQ(records[i].serial, i + 1);
    EXPECT_EQ(records[i].op, expected[i].op) << i;
    EXPECT_EQ(records[i].outcome, Done) << i;
    EXPECT_EQ(records[i].value, expected[i].value) << i;
  }
  // An observer that saw the first three asks for the rest only.
  EXPECT_EQ(ctx_.RecordsAfter(3).front().op, OP_GET_UART_BAUD);
  // The given serial itself is excluded: after 3 come the records 4 to 8, five in all, starting
  // with the baud rate.
  EXPECT_EQ(ctx_.RecordsAfter(3).size(), 5u);
  // The last serial equals the number of records here because counting starts at 1 with a fresh
  // context.
  EXPECT_EQ(ctx_.LastRecordSerial(), 8u);
}

}  // namespace
}  // namespace tolvane
