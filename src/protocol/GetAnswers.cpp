#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"
#include "protocol/AnswerText.h"
#include "protocol/LinkEngine.h"
#include "protocol/LogLines.h"
#include "protocol/OptionPairs.h"
#include "protocol/Request.h"
#include "protocol/WorkModeControls.h"

namespace tolvane {

namespace {

// The code field never takes more than this from one answer.
constexpr size_t kMaxCodeText = 128;
constexpr std::string_view kCodeUnreadable = "Invalid";

// The compact model reports "UART1" and its rate a fixed distance after the token's first
// character. An answer that ends before that point carries no rate.
int CompactUartBaudIndex(std::string_view text) {
  const size_t token = text.find(kCompactUartToken);
  if (token == std::string_view::npos) return -1;
  const size_t valueAt = token + static_cast<size_t>(kCompactUartValueOffset);
  if (valueAt > text.size()) return -1;
  return IndexOf(kBaudRates, ParseDecimal(text.substr(valueAt)));
}

// What a key answer says: encryption off, or on with the code between its first two double
// quotes, or on with an unreadable code (one quote only) or none at all (no quote).
struct KeyAnswer {
  bool off = false;
  bool quoted = false;
  std::optional<std::string> code;  // what the code field is to show; none: left as it is
};

KeyAnswer ReadKeyAnswer(std::string_view text, bool compactModel) {
  if (Contains(text, EncryptionOffCode(compactModel))) return {.off = true, .code = {}};
  const size_t open = text.find('"');
  if (open == std::string_view::npos) return {};
  const size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return {.code = std::string(kCodeUnreadable)};
  return {.quoted = true,
          .code = std::string(text.substr(open + 1, std::min(close - open - 1, kMaxCodeText)))};
}

LinkEngine::Judged Learnt(std::string value) {
  return {RequestOutcome::Done, std::move(value)};
}

}  // namespace

void LinkEngine::OnVersionAnswer(const Request& request, std::string_view text) {
  // Every answer counts as a version; only the compact model's tag matters. The done line is
  // logged with one more line break of its own, so it ends with two.
  Log(std::string(request.done) + "\r\n");
  const bool compact = Contains(text, kCompactModelTag);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.compactModel = compact;
  }
  // The compact model's band cannot be changed.
  dialog_.EnableWindow(IDC_SET_BAND, !compact);
  dialog_.EnableWindow(IDC_BAND, !compact);
  FinishReadStep(request, StepEnd::Idle, Learnt(std::string(FirstLine(text))));
}

void LinkEngine::OnPowerAnswer(const Request& request, std::string_view text) {
  const int index = FirstTokenIndex(text, kPowerTokens);
  if (index < 0) {
    Log(request.failed);
    FinishReadStep(request, StepEnd::Idle, {});
    return;
  }
  dialog_.SetCurSel(IDC_POWER, index);
  chainOk_ = true;
  Log(request.done);
  FinishReadStep(request, StepEnd::Idle, Learnt(std::to_string(index + 1)));
}

void LinkEngine::OnBandAnswer(const Request& request, std::string_view text) {
  const int index = FirstTokenIndex(text, kBandTokens);
  {
    ContextLock hold(ctx_.mutex);
    ctx_.band = index + 1;  // 0 when no band token was found
  }
  if (index < 0) {
    Log(request.failed);
    FinishReadStep(request, StepEnd::Wait, {});
    return;
  }
  dialog_.SetCurSel(IDC_BAND, index);
  chainOk_ = true;
  Log(request.done);
  FinishReadStep(request, StepEnd::Idle, Learnt(std::to_string(index + 1)));
}

void LinkEngine::OnUartBaudAnswer(const Request& request, std::string_view text) {
  const int index =
      ctx_.IsCompactModel() ? CompactUartBaudIndex(text) : FirstTokenIndex(text, kBaudTexts);
  if (index < 0) {
    Log(request.failed);
    FinishReadStep(request, StepEnd::Wait, {});
    return;
  }
  dialog_.SetCurSel(IDC_UART_BAUD, index);
  chainOk_ = true;
  Log(request.done);
  FinishReadStep(request, StepEnd::Idle,
                 Learnt(std::to_string(kBaudRates[static_cast<size_t>(index)])));
}

void LinkEngine::OnKeyAnswer(const Request& request, std::string_view text) {
  const KeyAnswer key = ReadKeyAnswer(text, ctx_.IsCompactModel());
  {
    // An answer read before a Close (or a newer request) belongs to no request in force: the
    // code field, its text and the encryption buttons stay as the Close left them.
    ContextLock hold(ctx_.mutex);
    if (!IsCurrent()) return;
    if (key.code) ctx_.codeText = *key.code;
  }
  ApplyPair(dialog_, kEncryptionPair, key.off ? PairChoice::Off : PairChoice::On);
  if (key.off) {
    chainOk_ = true;
    Log(log_lines::kGetKeyStateDone);
    FinishReadStep(request, StepEnd::Idle, Learnt(std::string(kKeyOffValue)));
    return;
  }
  if (!key.code) {
    Log(request.failed);
    FinishReadStep(request, StepEnd::Wait, {});
    return;
  }
  if (key.quoted) chainOk_ = true;
  // An answer cut after its opening quote is logged as done, but no code was learnt.
  Log(request.done);
  FinishReadStep(request, key.quoted ? StepEnd::Idle : StepEnd::Wait,
                 key.quoted ? Learnt(*key.code) : Judged{});
}

void LinkEngine::OnBandwidthAnswer(const Request& request, std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    // Nothing learnt: the list shows no selection and the known bandwidth stays.
    dialog_.SetCurSel(IDC_BANDWIDTH, kNoBandwidthIndex);
    Log(request.failed);
    FinishReadStep(request, StepEnd::Idle, {});
    return;
  }
  const BandwidthCode code = BandwidthFromWireCode(ParseDecimal(text.substr(comma + 1)));
  {
    ContextLock hold(ctx_.mutex);
    ctx_.bandwidthMHz = code.mhz;
  }
  dialog_.SetCurSel(IDC_BANDWIDTH, code.listIndex);
  Log(request.done);
  FinishReadStep(request, StepEnd::Idle, Learnt(std::to_string(code.mhz)));
}

void LinkEngine::OnWorkModeAnswer(const Request& request, std::string_view text) {
  Judged judged;
  if (Contains(text, kTokenNotAirUnit)) {
    Log(log_lines::kGetWorkModeNotAirUnit);
    LockOutWorkModeControls(dialog_);
    judged.outcome = RequestOutcome::Refused;
  } else if (Contains(text, kTokenUnsupported)) {
    Log(log_lines::kGetWorkModeUnsupported);
    LockOutWorkModeControls(dialog_);
    judged.outcome = RequestOutcome::Refused;
  } else {
    EnableWorkModeControls(dialog_);
    if (Contains(text, kTokenMaster)) {
      ApplyPair(dialog_, kWorkModePair, PairChoice::Off);  // the sub-mode keeps its selection
      Log(request.done);
      judged = Learnt(std::to_string(kWorkModePointToPoint));
    } else if (Contains(text, kTokenSlave) || Contains(text, kTokenRepeater)) {
      // Repeater mode; "Slave" is its "Tx" sub-mode and is tested first.
      const int subMode = Contains(text, kTokenSlave) ? 0 : 1;
      ApplyPair(dialog_, kWorkModePair, PairChoice::On);
      dialog_.SetCurSel(IDC_MODE, subMode);
      Log(request.done);
      judged = Learnt(std::to_string(kWorkModeRepeaterBase + subMode));
    } else {
      Log(request.failed);
    }
  }
  FinishReadStep(request, StepEnd::Idle, std::move(judged));
}

}  // namespace tolvane
