/*
 * Holds the requests as constant rows and finds a row by operation, by waiting state or by its
 * place in the read-all chain. A row's `value` function builds the text after the command's fixed
 * start, and its `learnt` function the text that the record of an acknowledged set carries. Both
 * read the context when they are called, so the mutex must be held and the values stored at that
 * moment count. The look-ups return pointers into the static table, which stay valid as long as
 * the program runs. Row order is part of the logic, since the chain is walked in it.
 */
#include "protocol/RequestTable.h"

#include <array>

#include "model/ParamTables.h"

namespace tolvane {

namespace {

// Command values: the text after the command's fixed start.

template <int LinkContext::*field>
std::string Number(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  return std::to_string(ctx.*field);
}

// Copies the stored text into a string of its own, so the result stays valid once the mutex is
// released and the field changes.
template <ShortText LinkContext::*field>
std::string Text(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  return std::string((ctx.*field).View());
}

// Turns the requested list index into the code sent after "AT^SBW=". Index 0, 1 or 2 picks the
// entry at that place in kBandwidthWireCodes; index 3, and equally -1, gives the table's last
// entry.
std::string BandwidthWireCode(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  // The first three list entries have codes of their own; every other index means 20 MHz.
  const int index = ctx.reqBandwidthIndex;
  // The lower bound is needed too: a negative index cast to size_t would become a huge number and
  // read far outside the table.
  const bool ownCode = index >= 0 && index < 3;
  return std::to_string(ownCode ? kBandwidthWireCodes[static_cast<size_t>(index)]
                                : kBandwidthWireCodes.back());
}

// Completes "AT^SFIX=" with two fields, the fixed-channel flag and the channel. With fixedMode set
// and "2410" as the stored text the result is "1,2410"; when hopping, the stored text is ignored
// and "0,0" goes out.
std::string HoppingOrChannel(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  if (ctx.fixedMode) return "1," + std::string(ctx.fixedFreqText.View());
  return "0,0";
}

// What acknowledged sets put in force, as their records carry it (RequestRecord.h).

std::string BandwidthInForce(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  // The record carries MHz, not the wire code that was sent. OnSetBandwidthAnswer uses the same
  // conversion for ctx_.bandwidthMHz.
  return std::to_string(BandwidthMHzForIndex(ctx.reqBandwidthIndex));
}

// The code that stands for "off" depends on the model, so the stored text is compared with the one
// for ctx.compactModel. A match is recorded as kKeyOffValue, any other text as it is.
std::string KeyInForce(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  const std::string_view code = ctx.keyText.View();
  return std::string(code == EncryptionOffCode(ctx.compactModel) ? kKeyOffValue : code);
}

// Records the channel text or kHoppingValue alone, without the flag field that HoppingOrChannel
// puts in the command.
std::string ChannelInForce(const LinkContext& ctx) TOLVANE_REQUIRES(ctx.mutex) {
  return std::string(ctx.fixedMode ? ctx.fixedFreqText.View() : kHoppingValue);
}

}  // namespace

// The table is built at compile time and the returned span refers to static storage. Each row
// needs an `op` and a `state` of its own, because the look-ups stop at the first match. The array
// size is written out: more rows than 15 do not compile, but fewer do, and would leave empty rows
// at the end for the look-ups to search. A new read belongs at its place in the chain, not at the
// end.
std::span<const Request> Requests() {
  using enum AfterSilence;
  using enum InChain;
  using Engine = LinkEngine;
  // One row per request, laid out by hand so every row has the same shape: what is sent and
  // then awaited; the answer's handler and the request's part in the read-all chain; the
  // answer's done and failed lines; the silence line and what follows silence.
  // clang-format off
  static constexpr std::array<Request, 15> kRequests{{
      // The reads, in read-all chain order; the chain starts with the version read.
      {.op = OP_READ_ALL, .state = RX_GET_VERSION, .command = "AT^GVER",
       .answer = &Engine::OnVersionAnswer, .chain = Continues,
       .done = "\r\nGet Version Done!\r\n",
       .silence = "\r\nGet VERSION Failed!\r\n", .afterSilence = NextRead},
      {.op = OP_GET_POWER, .state = RX_GET_POWER, .command = "AT^GPWR",
       .answer = &Engine::OnPowerAnswer, .chain = ContinuesIfChainOk,
       .done = "\r\nGet Power Done!\r\n", .failed = "\r\nGet Power Failed\r\n",
       .silence = "\r\nGet Power Failed!\r\n", .afterSilence = NextRead},
      {.op = OP_GET_BAND, .state = RX_GET_BAND, .command = "AT^GCHN",
       .answer = &Engine::OnBandAnswer, .chain = ContinuesIfChainOk,
       .done = "\r\nGet Frequency Done!\r\n", .failed = "\r\nGet Frequency Failed!\r\n",
       .silence = "\r\nGet Frequency Failed.\r\n", .afterSilence = NextRead},
      {.op = OP_GET_UART_BAUD, .state = RX_GET_UART_BAUD, .command = "AT^GBR",
       .answer = &Engine::OnUartBaudAnswer, .chain = ContinuesIfChainOk,
       .done = "\r\nGet Baudrate Done!\r\n", .failed = "\r\nGet Baudrate Failed!\r\n",
       .silence = "\r\nGet Baudrate Failed\r\n", .afterSilence = NextRead},
      {.op = OP_GET_KEY, .state = RX_GET_KEY, .command = "AT^GKEY",
       .answer = &Engine::OnKeyAnswer, .chain = ContinuesIfChainOk,
       .done = "\r\nGet Encryption Code Done!\r\n", .failed = "\r\nGet Encryption Code Failed!\r\n",
       .silence = "\r\nGet Encryption Code Failed\r\n", .afterSilence = NextRead},
      {.op = OP_GET_BANDWIDTH, .state = RX_GET_BANDWIDTH, .command = "AT^GBW",
       .answer = &Engine::OnBandwidthAnswer, .chain = SetsChainOk,
       .done = "\r\nGet Bandwidth Done!\r\n", .failed = "Get Bandwidth Failed!\r\n",
       .silence = "\r\nGet Bandwidth Failed\r\n", .afterSilence = NextRead},
      {.op = OP_GET_HOPPING, .state = RX_GET_HOPPING, .command = "AT^GFIX",
       .answer = &Engine::OnHoppingAnswer, .chain = SetsChainOk,
       .done = "\r\nGet Fixed Frequency Done!\r\n", .failed = "\r\nGet Fixed Frequency Failed!\r\n",
       .silence = "\r\nGet Fixed Frequency Failed\r\n", .afterSilence = NextRead},
      {.op = OP_GET_WORK_MODE, .state = RX_GET_WORK_MODE, .command = "AT^GSDMD",
       .answer = &Engine::OnWorkModeAnswer, .chain = SetsChainOk,
       .done = "\r\nGet Working Mode Done!\r\n", .failed = "\r\nGet Working Mode Failed!\r\n",
       .silence = "\r\nGet Working Mode Failed\r\n", .afterSilence = EndChain},
      // The sets; each command is completed by the value stored for it.
      {.op = OP_SET_POWER, .state = RX_SET_POWER, .command = "AT^SPWR=",
       .value = Number<&LinkContext::reqPower>,
       .answer = &Engine::OnPlainSetAnswer, .chain = No,
       .done = "\r\nSet Power Done!\r\n", .failed = "\r\nSet Power Failed!\r\n",
       .silence = "\r\nSet Power Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_BAND, .state = RX_SET_BAND, .command = "AT^SCHN=",
       .value = Number<&LinkContext::reqBand>,
       .answer = &Engine::OnSetBandAnswer, .chain = No,
       .done = "\r\nSet Frequency Done!\r\n", .failed = "\r\nSet Frequency Failed!\r\n",
       .silence = "\r\nSet Frequency Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_UART_BAUD, .state = RX_SET_UART_BAUD, .command = "AT^SBR=",
       .value = Number<&LinkContext::reqUartBaud>,
       .answer = &Engine::OnPlainSetAnswer, .chain = No,
       .done = "\r\nSet Baudrate Done!\r\n", .failed = "\r\nSet Baudrate Failed!\r\n",
       .silence = "\r\nSet Baudrate Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_KEY, .state = RX_SET_KEY, .command = "AT^SKEY=",
       .value = Text<&LinkContext::keyText>, .learnt = KeyInForce,
       .answer = &Engine::OnPlainSetAnswer, .chain = No,
       .done = "\r\nSet Encryption Done!\r\n", .failed = "\r\nSet Encryption Failed!\r\n",
       .silence = "\r\nSet Encryption Code Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_BANDWIDTH, .state = RX_SET_BANDWIDTH, .command = "AT^SBW=",
       .value = BandwidthWireCode, .learnt = BandwidthInForce,
       .answer = &Engine::OnSetBandwidthAnswer, .chain = No,
       .done = "\r\nSet Bandwidth Done\r\n", .failed = "\r\nSet Bandwidth Failed!\r\n",
       .silence = "\r\nSet Bandwidth Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_HOPPING, .state = RX_SET_HOPPING, .command = "AT^SFIX=",
       .value = HoppingOrChannel, .learnt = ChannelInForce,
       .answer = &Engine::OnPlainSetAnswer, .chain = No,
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .failed = "\r\nSetting Fixed-Frequency Failed\r\n",
       .silence = "\r\nSet Fixed Frequency Failed!\r\n", .afterSilence = EndRequest},
      {.op = OP_SET_WORK_MODE, .state = RX_SET_WORK_MODE, .command = "AT^SSMOD=",
       .value = Number<&LinkContext::reqWorkMode>,
       .answer = &Engine::OnSetWorkModeAnswer, .chain = No,
       .done = "\r\nSetting Working Mode Done\r\n", .failed = "\r\nSetting Working Mode Failed\r\n",
       .silence = "\r\nSet Working Mode Failed!\r\n", .afterSilence = EndRequest},
  }};
  // clang-format on
  return kRequests;
}

// OP_READ_ALL finds the version read, the first row of the chain, so a read-all needs no row of
// its own.
const Request* RequestFor(PendingOp op) {
  for (const Request& request : Requests()) {
    if (request.op == op) return &request;
  }
  return nullptr;
}

// OnSilence relies on the nullptr result to leave states that belong to no request alone.
const Request* RequestWaitingIn(RxState state) {
  for (const Request& request : Requests()) {
    if (request.state == state) return &request;
  }
  return nullptr;
}

// Walks the table once: `past` turns true at the step's own row, and the next row after it with a
// part in the chain is the answer. From the power read this gives the band read. After the
// working-mode read come only the seven sets, all marked No, so the loop runs out and
// ContinueChainLocked takes the nullptr as the end of the chain.
const Request* NextInChain(const Request& step) {
  bool past = false;
  for (const Request& row : Requests()) {
    // Tested before `past` is updated; the other way round, a step would be returned as its own
    // successor.
    if (past && row.chain != InChain::No) return &row;
    // Rows are matched by state rather than by address, so a copied row works too. For a step
    // outside the chain `past` stays false and no row is returned.
    if (row.state == step.state) past = step.chain != InChain::No;
  }
  return nullptr;
}

// A read has no `value`, so its command goes out as the row has it. For a set the stored value is
// appended: with reqPower 3 the text is "AT^SPWR=3".
std::string CommandText(const LinkContext& ctx, const Request& request) {
  std::string text(request.command);
  if (request.value != nullptr) text += request.value(ctx);
  return text;
}

}  // namespace tolvane
