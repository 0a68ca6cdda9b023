#pragma once

#include "dialog/LogBinding.h"

namespace tolvane {

class DialogHost;
class DialogOps;
struct LinkContext;

// The dialog's data exchange: logText with the log window, codeText with the code field,
// fixedFreqSel with the fixed-frequency list (through the control operations, which hold the
// list's selection rules). Every access to the texts is made under the context lock.
class Bindings {
 public:
  Bindings(LinkContext& ctx, DialogOps& dialog, DialogHost& host);

  // Members into controls. The fixed-frequency list selects by fixedFreqSel as
  // DialogOps::SelectString does: an empty or unmatched fixedFreqSel changes nothing.
  void Push();
  // Controls into members.
  void Pull();

  LogBinding& log() { return log_; }

 private:
  void PushCode(const std::string& code);

  LinkContext& ctx_;
  LogBinding log_;
  DialogOps& dialog_;
};

}  // namespace tolvane
