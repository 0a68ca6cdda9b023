#include <array>
#include <string_view>

#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"

namespace tolvane {

namespace {

enum class AfterSilence {
  EndRequest,  // back to idle
  NextRead,    // during a read-all chain the next read goes out, else back to idle
  EndChain,    // the last read: the chain ends without "ATE", the module stays in config mode
};

struct SilenceRule {
  RxState state;
  std::string_view line;
  AfterSilence then;
};

constexpr std::array<SilenceRule, 15> kSilenceRules{{
    {RX_SET_POWER, log_lines::kSetPowerFailed, AfterSilence::EndRequest},
    {RX_SET_BAND, log_lines::kSetBandFailed, AfterSilence::EndRequest},
    {RX_SET_UART_BAUD, log_lines::kSetUartBaudFailed, AfterSilence::EndRequest},
    {RX_SET_KEY, log_lines::kSilentSetKey, AfterSilence::EndRequest},
    {RX_SET_BANDWIDTH, log_lines::kSetBandwidthFailed, AfterSilence::EndRequest},
    {RX_SET_HOPPING, log_lines::kSilentSetHopping, AfterSilence::EndRequest},
    {RX_SET_WORK_MODE, log_lines::kSilentSetWorkMode, AfterSilence::EndRequest},
    {RX_GET_VERSION, log_lines::kSilentGetVersion, AfterSilence::NextRead},
    {RX_GET_POWER, log_lines::kSilentGetPower, AfterSilence::NextRead},
    {RX_GET_BAND, log_lines::kSilentGetBand, AfterSilence::NextRead},
    {RX_GET_UART_BAUD, log_lines::kSilentGetUartBaud, AfterSilence::NextRead},
    {RX_GET_KEY, log_lines::kSilentGetKey, AfterSilence::NextRead},
    {RX_GET_BANDWIDTH, log_lines::kSilentGetBandwidth, AfterSilence::NextRead},
    {RX_GET_HOPPING, log_lines::kSilentGetHopping, AfterSilence::NextRead},
    {RX_GET_WORK_MODE, log_lines::kSilentGetWorkMode, AfterSilence::EndChain},
}};

const SilenceRule* SilenceRuleFor(RxState state) {
  for (const SilenceRule& rule : kSilenceRules) {
    if (rule.state == state) return &rule;
  }
  return nullptr;
}

}  // namespace

void LinkEngine::OnSilence(RxState state) {
  if (state == RX_AWAIT_CONFIG) {
    OnConfigSilence();
    return;
  }
  // Waiting for the exit, or idle: silence changes nothing.
  const SilenceRule* rule = SilenceRuleFor(state);
  if (rule == nullptr) return;
  Log(rule->line);
  CommitIfCurrent([&](LinkContext& c) {
    c.rxState = RX_IDLE;
    c.pendingOp = OP_NONE;
    if (rule->then == AfterSilence::NextRead && c.readAll) ContinueChainLocked(c, state);
    if (rule->then == AfterSilence::EndChain) c.readAll = false;
  });
}

void LinkEngine::OnConfigSilence() {
  bool chainRunning = false;
  const bool current = CommitIfCurrent([&](LinkContext& c) {
    chainRunning = c.readAll;
    c.readAll = false;
    c.rxState = RX_IDLE;
    c.pendingOp = OP_NONE;
  });
  if (current) Log(chainRunning ? log_lines::kSilentConfigChain : log_lines::kSilentConfig);
}

}  // namespace tolvane
