/*
 * Copies texts between the link context and the controls, the log's share going through
 * LogBinding. Both directions use local copies, so this class's own control calls run outside the
 * lock it takes.
 */
#include "ui/Bindings.h"

#include <QLineEdit>

#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/DialogOps.h"

namespace tolvane {
namespace {

QString FromBytes(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Bindings::Bindings(LinkContext& ctx, QPlainTextEdit& log, QLineEdit& code, DialogOps& dialog)
    : ctx_(ctx), log_(ctx, log), code_(code), dialog_(dialog) {}

void Bindings::Push() {
  log_.Push();
  QString code;
  std::string selection;
  {
    ContextLock hold(ctx_.mutex);
    code = FromBytes(ctx_.codeText);
    selection = ctx_.fixedFreqSel;
  }
  PushCode(code);
  dialog_.SelectString(IDC_FIXED_FREQ, selection);
}

void Bindings::PushCode(const QString& code) {
  // Setting equal text again would still move the cursor to the end and drop the selection and
  // undo history.
  if (code_.text() != code) code_.setText(code);
}

void Bindings::Pull() {
  log_.Pull();
  // Latin-1 both ways keeps one byte per character, matching FromBytes.
  const std::string code = code_.text().toLatin1().toStdString();
  const std::string selection = dialog_.GetWindowText(IDC_FIXED_FREQ);
  ContextLock hold(ctx_.mutex);
  ctx_.codeText = code;
  ctx_.fixedFreqSel = selection;
}

}  // namespace tolvane
