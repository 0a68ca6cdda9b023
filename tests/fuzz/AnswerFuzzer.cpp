// Feeds the engine's poll step arbitrary bytes as one read, from an arbitrary state and
// context, against the fake dialog, then checks that everything it produced stays sane.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FakeDialog.h"
#include "FakePort.h"
#include "LinkEngineAccess.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "protocol/LinkEngine.h"

namespace tolvane {
namespace {

// Both the source of the starting state and the list the final state is checked against, so a new
// state belongs here too. A byte picks by remainder: with 18 entries, 20 gives index 2,
// RX_SET_POWER. Reordering or adding entries changes what a saved input means.
constexpr RxState kStates[] = {
    RX_AWAIT_CONFIG,  RX_AWAIT_EXIT,    RX_SET_POWER,     RX_SET_BAND,   RX_SET_UART_BAUD,
    RX_SET_KEY,       RX_SET_BANDWIDTH, RX_SET_HOPPING,   RX_SET_WORK_MODE, RX_GET_POWER,
    RX_GET_BAND,      RX_GET_UART_BAUD, RX_GET_BANDWIDTH, RX_GET_KEY,    RX_GET_HOPPING,
    RX_GET_WORK_MODE, RX_GET_VERSION,   RX_IDLE};
// Used in the same two ways as kStates: a byte picks the starting operation, and the operation
// left at the end must be one of these.
constexpr PendingOp kOps[] = {
    OP_SET_POWER,      OP_SET_BAND,    OP_SET_UART_BAUD, OP_SET_KEY,      OP_SET_BANDWIDTH,
    OP_SET_HOPPING,    OP_SET_WORK_MODE, OP_GET_POWER,   OP_GET_BAND,     OP_GET_UART_BAUD,
    OP_GET_BANDWIDTH,  OP_GET_KEY,     OP_GET_HOPPING,   OP_GET_WORK_MODE, OP_READ_ALL,
    OP_NONE};
constexpr int kBandwidths[] = {0, 3, 5, 10, 20, 4};

template <typename T, size_t N>
bool OneOf(T value, const T (&values)[N]) {
  for (T v : values)
    if (v == value) return true;
  return false;
}

// Every line the engine may log, written out here independently of the engine's own table.
const std::vector<std::string_view>& KnownLines() {
  // Built on the first call and reused for later inputs. The views point at string literals, which
  // last as long as the program.
  static const std::vector<std::string_view> lines{
      "-----Invalid cfg type------\r\n", "Device is booting, Please wait!\r\n",
      "Getting Parameters Failed!\r\n", "Error!\r\n",
      "\r\nSet Power Done!\r\n", "\r\nSet Power Failed!\r\n",
      "\r\nSet Frequency Done!\r\n", "\r\nSet Frequency Failed!\r\n",
      "\r\nSet Baudrate Done!\r\n", "\r\nSet Baudrate Failed!\r\n",
      "\r\nSet Encryption Done!\r\n", "\r\nSet Encryption Failed!\r\n",
      "\r\nSet Bandwidth Done\r\n", "\r\nSet Bandwidth Failed!\r\n",
      "\r\nSetting Fixed-Frequency Done\r\n", "\r\nSetting Fixed-Frequency Failed\r\n",
      "\r\nSet Working Mode ERROR: Only For Air Unit!\r\n",
      "\r\nSet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
      "\r\nSetting Working Mode Done\r\n", "\r\nSetting Working Mode Failed\r\n",
      "\r\nGet Version Done!\r\n\r\n", "\r\nGet Power Done!\r\n", "\r\nGet Power Failed\r\n",
      "\r\nGet Frequency Done!\r\n", "\r\nGet Frequency Failed!\r\n",
      "\r\nGet Baudrate Done!\r\n", "\r\nGet Baudrate Failed!\r\n",
      "\r\nGet Encryption State Done!\r\n", "\r\nGet Encryption Code Done!\r\n",
      "\r\nGet Encryption Code Failed!\r\n", "\r\nGet Bandwidth Done!\r\n",
      "Get Bandwidth Failed!\r\n", "\r\nGet Hopping Mode Done!\r\n",
      "\r\nGet Fixed Frequency Done!\r\n", "\r\nGet Fixed Frequency Failed!\r\n",
      "Get Fixed Frequency Failed!\r\n",
      "\r\nGet Working Mode ERROR: Only For Air Unit!\r\n",
      "\r\nGet Working Mode ERROR: Only For Tolvane Air Unit!\r\n",
      "\r\nGet Working Mode Done!\r\n", "\r\nGet Working Mode Failed!\r\n",
      "\r\nGetting Parameters Failed!\r\n", "\r\nError!\r\n",
      "\r\nSet Encryption Code Failed!\r\n", "\r\nSet Fixed Frequency Failed!\r\n",
      "\r\nSet Working Mode Failed!\r\n", "\r\nGet VERSION Failed!\r\n",
      "\r\nGet Power Failed!\r\n", "\r\nGet Frequency Failed.\r\n",
      "\r\nGet Baudrate Failed\r\n", "\r\nGet Encryption Code Failed\r\n",
      "\r\nGet Bandwidth Failed\r\n", "\r\nGet Fixed Frequency Failed\r\n",
      "\r\nGet Working Mode Failed\r\n"};
  return lines;
}

// Length of "\r\nGet Fixed Frequency Done:<int>!\r\n" at the start of `text`, or 0.
size_t ValueLineAt(std::string_view text) {
  constexpr std::string_view kStart = "\r\nGet Fixed Frequency Done:";
  if (text.substr(0, kStart.size()) != kStart) return 0;
  size_t i = kStart.size();
  if (i < text.size() && text[i] == '-') ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit is required, so "Done:!" and "Done:-!" give 0. For the value 2461 the
  // result is 27 characters of start, 4 digits and 3 of ending: 34. The index never passes the end
  // of the text, so substr cannot throw.
  if (i == digits || text.substr(i, 3) != "!\r\n") return 0;
  return i + 3;
}

// True when `log` is a sequence of known lines (several lines share prefixes, so try all).
bool IsMadeOfKnownLines(std::string_view log) {
  // reachable[n] means the first n characters split completely into allowed lines. The extra slot
  // stands for the end of the log, and an empty log passes because that slot is then reachable[0].
  std::vector<bool> reachable(log.size() + 1, false);
  reachable[0] = true;
  for (size_t at = 0; at < log.size(); ++at) {
    // No split ends at this offset, so no line may start here. Marks are only set further on, so
    // one pass from the front is enough.
    if (!reachable[at]) continue;
    const std::string_view rest = log.substr(at);
    for (std::string_view line : KnownLines()) {
      // A match means the rest holds the entire line, so the marked offset is at most log.size().
      if (rest.substr(0, line.size()) == line) reachable[at + line.size()] = true;
    }
    if (const size_t n = ValueLineAt(rest)) reachable[at + n] = true;
  }
  return reachable[log.size()];
}

// Accepts an optional minus and at least one digit; empty text and a lone "-" fail. The number is
// never converted, so its length cannot overflow anything.
bool IsSignedInt(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Tries whole commands first, then commands with an integer, then those with free text. The
// bandwidth commands are listed whole, so "AT^SBW=4" is refused although 4 is an integer.
bool IsWireCommand(std::string_view cmd) {
  for (std::string_view exact :
       {"+++", "ATE", "AT^GVER", "AT^GPWR", "AT^GCHN", "AT^GBR", "AT^GKEY", "AT^GBW", "AT^GFIX",
        "AT^GSDMD", "AT^SBW=1", "AT^SBW=2", "AT^SBW=3", "AT^SBW=5", "AT^SFIX=0,0"}) {
    if (cmd == exact) return true;
  }
  for (std::string_view prefix : {"AT^SPWR=", "AT^SCHN=", "AT^SBR=", "AT^SSMOD="}) {
    if (cmd.substr(0, prefix.size()) == prefix) return IsSignedInt(cmd.substr(prefix.size()));
  }
  for (std::string_view prefix : {"AT^SKEY=", "AT^SFIX=1,"}) {
    // Only the length of the text is limited, to 7 characters; its content is not looked at and it
    // may be empty. "AT^SFIX=1,8160" carries 4.
    if (cmd.substr(0, prefix.size()) == prefix) return cmd.size() - prefix.size() <= 7;
  }
  return false;
}

// Caption and text must both match, so one of these texts under another caption counts as unknown.
bool IsKnownWarning(const WarningBox& w) {
  return w.caption == "Setting Fixed Frequency" &&
         (w.text == "Please get bandwidth first!!!" || w.text == "Please get bandwidth first!" ||
          w.text == "Please get frequency first!");
}

// Ends the process with abort, which libFuzzer reports as a crash together with the input that
// caused it. Unlike assert, it also works in builds with NDEBUG.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t Take() {
    // An exhausted input yields zeros, so short inputs still give a full setup: an empty one
    // starts in RX_AWAIT_CONFIG with OP_SET_POWER.
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

}  // namespace
}  // namespace tolvane

// The first ten bytes choose the setup, one Take each in the order written, and the bytes after
// them become the module's answer. Adding, removing or moving a Take shifts the meaning of the
// bytes behind it in saved inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tolvane;
  Input in{data, size};
  LinkContext ctx;
  FakeDialog dialog;
  auto portOwner = std::make_unique<FakePort>();
  // Taken before ownership moves into ctx, because portOwner is empty afterwards. Queueing the
  // answer and checking the writes both go through this reference.
  FakePort& port = *portOwner;
  LinkEngine engine(ctx, dialog);
  {
    // Released at the end of the block, before the first poll; still held, it would put the
    // engine's control operations under a context lock, which the checks at the end forbid.
    ContextLock hold(ctx.mutex);
    ctx.hPort = std::move(portOwner);
    ctx.portOpen = true;
    ctx.rxState = kStates[in.Take() % std::size(kStates)];
    ctx.pendingOp = kOps[in.Take() % std::size(kOps)];
    ctx.band = in.Take() % 5;
    ctx.bandwidthMHz = kBandwidths[in.Take() % std::size(kBandwidths)];
    // One byte sets four switches by its low bits: 5 turns on compactModel and readAll and leaves
    // fixedMode and the engine's chain flag off.
    const uint8_t flags = in.Take();
    ctx.compactModel = flags & 1;
    ctx.fixedMode = flags & 2;
    ctx.readAll = flags & 4;
    LinkEngineAccess::SetChainOk(engine, flags & 8);
    ctx.reqPower = in.Take() % 4;
    ctx.reqBand = in.Take() % 4;
    ctx.reqBandwidthIndex = in.Take() % 5;
    ctx.reqWorkMode = in.Take() % 4;
    // Fixed texts of 6 and 4 characters, within the 7 that IsWireCommand allows.
    ctx.keyText.Assign("123456");
    ctx.fixedFreqText.Assign("8160");
  }
  // Between 0 and 19 further polls after the answer is used up, so the engine also runs with
  // nothing left to read.
  const int emptyPolls = in.Take() % 20;
  port.QueueRead(std::string_view(reinterpret_cast<const char*>(in.data), in.size));

  engine.PollOnce();
  while (port.queuedReads() > 0) engine.PollOnce();  // reads above 1024 bytes come in pieces
  for (int i = 0; i < emptyPolls; ++i) engine.PollOnce();

  ContextLock hold(ctx.mutex);
  Require(OneOf(ctx.rxState, kStates), "rxState is a known state");
  Require(OneOf(ctx.pendingOp, kOps), "pendingOp is a known operation");
  Require(ctx.codeText.size() <= 128, "codeText holds at most 128 characters");
  Require(dialog.misuses().empty(), "every control operation was one the dialog can do");
  Require(dialog.lockViolations() == 0, "no control operation ran under a context lock");
  for (int id : {IDC_POWER, IDC_BAND, IDC_UART_BAUD, IDC_BANDWIDTH, IDC_MODE, IDC_FIXED_FREQ}) {
    const ControlState list = dialog.Control(id);
    // An empty list allows only -1. The cast keeps the comparison signed: against an unsigned
    // size, -1 would turn into a huge number and fail the check.
    Require(list.selection >= -1 && list.selection < static_cast<int>(list.items.size()),
            "list selection is -1 or inside the list");
  }
  for (const std::string& cmd : port.writes()) Require(IsWireCommand(cmd), "command on the wire");
  Require(IsMadeOfKnownLines(ctx.logText), "log holds only the program's own lines");
  for (const WarningBox& w : dialog.warnings()) Require(IsKnownWarning(w), "known warning");
  // Reached only when every check held, since Require does not return from a failed one.
  return 0;
}
