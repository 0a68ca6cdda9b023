#pragma once

#include <QString>

#include "ui/LogBinding.h"

class QLineEdit;
class QPlainTextEdit;

namespace tolvane {

class DialogOps;
struct LinkContext;

// The dialog's data exchange: logText with the log window, codeText with the code field,
// fixedFreqSel with the fixed-frequency list (through the control operations, which hold the
// list's selection rules). Every access to the texts is made under the context lock.
class Bindings {
 public:
  Bindings(LinkContext& ctx, QPlainTextEdit& log, QLineEdit& code, DialogOps& dialog);

  // Members into controls. The fixed-frequency list selects by fixedFreqSel as
  // DialogOps::SelectString does: an empty or unmatched fixedFreqSel changes nothing.
  void Push();
  // Controls into members.
  void Pull();

  LogBinding& log() { return log_; }

 private:
  void PushCode(const QString& code);

  LinkContext& ctx_;
  LogBinding log_;
  QLineEdit& code_;
  DialogOps& dialog_;
};

}  // namespace tolvane
