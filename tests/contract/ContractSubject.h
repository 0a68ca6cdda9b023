#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/DialogOps.h"

namespace tolvane::contract {

// One implementation of the control operations, on a main dialog freshly made from its
// template (lists holding their initial items, nothing selected or checked). The contract
// reads selections, texts and checks through the operations themselves; the two readers here
// are for what they cannot read without changing it.
class ContractSubject {
 public:
  virtual ~ContractSubject() = default;

  virtual DialogOps& ops() = 0;
  // Whether the control takes input now, as the user sees it.
  virtual bool IsEnabled(int id) = 0;
  // A list's items in order, as the user sees them.
  virtual std::vector<std::string> Items(int id) = 0;

  // Only for implementations with a keyboard focus (registered with KeyboardFocus::Tracked):
  // the user puts the focus on a control, and the enabled control that takes the keys now
  // (0 when none does). The defaults fail the case.
  virtual void Focus(int id);
  virtual int FocusedControl();
};

// Whether a subject has a keyboard focus; the focus cases run only for those that do.
enum class KeyboardFocus { None, Tracked };

// Makes a fresh subject for each case.
using SubjectFactory = std::function<std::unique_ptr<ContractSubject>()>;

}  // namespace tolvane::contract
