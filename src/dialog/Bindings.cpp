/*
 * Copies texts between the shared context and the dialog's controls, Push outwards and Pull back,
 * with the log going first through LogBinding. For the code and the channel selection, the context
 * lock covers only the string copies.
 */
#include "dialog/Bindings.h"

#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/DialogOps.h"

namespace tolvane {

Bindings::Bindings(LinkContext& ctx, DialogOps& dialog, DialogHost& host)
    : ctx_(ctx), log_(ctx, host), dialog_(dialog) {}

void Bindings::Push() {
  log_.Push();
  std::string code;
  std::string selection;
  {
    // Local copies let the lock go before the control operations below run.
    ContextLock hold(ctx_.mutex);
    code = ctx_.codeText;
    selection = ctx_.fixedFreqSel;
  }
  PushCode(code);
  dialog_.SelectString(IDC_FIXED_FREQ, selection);
}

// Setting the same text again would still move the caret of a field being typed in.
void Bindings::PushCode(const std::string& code) {
  if (dialog_.GetWindowText(IDC_CODE) != code) dialog_.SetWindowText(IDC_CODE, code);
}

void Bindings::Pull() {
  log_.Pull();
  const std::string code = dialog_.GetWindowText(IDC_CODE);
  const std::string selection = dialog_.GetWindowText(IDC_FIXED_FREQ);
  ContextLock hold(ctx_.mutex);
  ctx_.codeText = code;
  ctx_.fixedFreqSel = selection;
}

}  // namespace tolvane
