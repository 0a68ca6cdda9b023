#pragma once

#include <QString>

#include "ui/LogBinding.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tolvane {

struct LinkContext;

// The dialog's data exchange: logText with the log window, codeText with the code field,
// fixedFreqSel with the fixed-frequency list. Every access to the texts is made under the
// context lock.
class Bindings {
 public:
  Bindings(LinkContext& ctx, QPlainTextEdit& log, QLineEdit& code, QComboBox& fixedFreq);

  // Members into controls. The fixed-frequency list selects the first item that begins with
  // fixedFreqSel, ignoring case; an empty or unmatched fixedFreqSel changes nothing.
  void Push();
  // Controls into members.
  void Pull();

  LogBinding& log() { return log_; }

 private:
  void PushCode(const QString& code);
  void PushFixedFreqSel(const QString& selection);

  LinkContext& ctx_;
  LogBinding log_;
  QLineEdit& code_;
  QComboBox& fixedFreq_;
};

}  // namespace tolvane
