/*
 * Carries out the control operations on a map from identifier to control state, with no window
 * behind it. The constructor fills the map from the dialog's template, and the operations only
 * look controls up. Each operation calls OnOperation, takes mutex_, then finds its control through
 * Find or FindList, which report a misuse and return nullptr when the control does not suit.
 * Control, SelectedText and the warning readers skip OnOperation, so inspecting the state does not
 * count as using the dialog.
 */
#include "dialog/HeadlessDialog.h"

#include "model/ControlIds.h"
#include "model/TextParse.h"
#include "res/Resources.h"

namespace tolvane {
namespace {

// Relies on the selection being -1 or a valid index, which SetCurSel, InsertString and
// ResetContent each preserve.
std::string ShownText(const ControlState& control) {
  if (!control.isList) return control.text;
  if (control.selection < 0) return {};
  return control.items[static_cast<size_t>(control.selection)];
}

}  // namespace

HeadlessDialog::HeadlessDialog() {
  // Every control of the main dialog's template, with the text it starts with; the lists
  // then get the template's initial items, as the dialog's creation gives them.
  const DialogTemplate& main = MainDialogTemplate();
  for (const ControlTemplate& control : main.controls) {
    // Static labels share this identifier, so it cannot serve as a map key for one control.
    if (control.id == IDC_STATIC) continue;
    ControlState state;
    state.isList = control.kind == ControlKind::DropDownList;
    if (!state.isList) state.text = control.text;
    controls_[control.id] = state;
  }
  for (const ListInit& list : main.lists) {
    // A list's identifier must be among the controls added above, since operator[] would otherwise
    // create an entry that is not marked as a list.
    for (const std::string_view item : list.items) controls_[list.id].items.emplace_back(item);
  }
}

void HeadlessDialog::EnableWindow(int id, bool enable) {
  // Called before locking because mutex_ is not recursive: an override that reads the state
  // through Control would otherwise deadlock.
  OnOperation();
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id, "EnableWindow")) control->enabled = enable;
}

void HeadlessDialog::SetCheck(int id, bool checked) {
  OnOperation();
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id, "SetCheck")) control->checked = checked;
}

bool HeadlessDialog::GetCheck(int id) {
  OnOperation();
  std::lock_guard hold(mutex_);
  const ControlState* control = Find(id, "GetCheck");
  return control != nullptr && control->checked;
}

int HeadlessDialog::GetCurSel(int id) {
  OnOperation();
  std::lock_guard hold(mutex_);
  const ControlState* list = FindList(id, "GetCurSel");
  return list != nullptr ? list->selection : -1;
}

void HeadlessDialog::SetCurSel(int id, int index) {
  OnOperation();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "SetCurSel");
  if (list == nullptr) return;
  // An index outside the list clears the selection: with three items, both 3 and -1 store -1.
  const bool inside = index >= 0 && index < static_cast<int>(list->items.size());
  list->selection = inside ? index : -1;
}

int HeadlessDialog::SelectString(int id, std::string_view text) {
  OnOperation();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "SelectString");
  if (list == nullptr) return -1;
  // The first match from the top wins: with "2421" before "2424", the text "242" selects "2421".
  // Without a match the old selection stays.
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (BeginsWithIgnoringCase(list->items[i], text)) {
      list->selection = static_cast<int>(i);
      return list->selection;
    }
  }
  return -1;
}

void HeadlessDialog::ResetContent(int id) {
  OnOperation();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "ResetContent");
  if (list == nullptr) return;
  list->items.clear();
  // The old index would point past the emptied list.
  list->selection = -1;
}

void HeadlessDialog::InsertString(int id, int index, std::string_view text) {
  OnOperation();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "InsertString");
  if (list == nullptr) return;
  const int count = static_cast<int>(list->items.size());
  if (index == -1) index = count;  // -1 appends
  if (index < 0 || index > count) {
    OnMisuse("InsertString outside the list of " + std::to_string(id));
    return;
  }
  list->items.insert(list->items.begin() + index, std::string(text));
  // Keeps the same item selected: with item 2 selected, an insert at 1 moves the selection to 3,
  // while one at 3 leaves it. No selection (-1) stays so, because index is at least 0 here.
  if (list->selection >= index) ++list->selection;
}

void HeadlessDialog::SetWindowText(int id, std::string_view text) {
  OnOperation();
  std::lock_guard hold(mutex_);
  ControlState* control = Find(id, "SetWindowText");
  // A pick-only list takes no text.
  if (control != nullptr && !control->isList) control->text = text;
}

std::string HeadlessDialog::GetWindowText(int id) {
  OnOperation();
  std::lock_guard hold(mutex_);
  const ControlState* control = Find(id, "GetWindowText");
  return control != nullptr ? ShownText(*control) : std::string();
}

void HeadlessDialog::Warn(std::string_view text, std::string_view caption) {
  OnOperation();
  std::lock_guard hold(mutex_);
  warnings_.push_back({std::string(text), std::string(caption)});
}

ControlState HeadlessDialog::Control(int id) const {
  std::lock_guard hold(mutex_);
  const auto found = controls_.find(id);
  // The caller gets a copy it can read without the lock. An unknown identifier gives a default
  // state and is not reported as a misuse.
  return found != controls_.end() ? found->second : ControlState{};
}

std::string HeadlessDialog::SelectedText(int id) const {
  return ShownText(Control(id));
}

std::vector<WarningBox> HeadlessDialog::warnings() const {
  std::lock_guard hold(mutex_);
  return warnings_;
}

std::vector<WarningBox> HeadlessDialog::TakeWarnings() {
  std::lock_guard hold(mutex_);
  // Warnings are only ever appended, so a count is enough to mark those handed out: with five
  // stored and three taken, this copies the last two. They remain visible through warnings().
  std::vector<WarningBox> fresh(warnings_.begin() + static_cast<long>(warningsTaken_),
                                warnings_.end());
  warningsTaken_ = warnings_.size();
  return fresh;
}

ControlState* HeadlessDialog::Find(int id, std::string_view operation) {
  const auto found = controls_.find(id);
  // Points into controls_, so it may be used only while the caller still holds mutex_.
  if (found != controls_.end()) return &found->second;
  OnMisuse(std::string(operation) + " on unknown control " + std::to_string(id));
  return nullptr;
}

ControlState* HeadlessDialog::FindList(int id, std::string_view operation) {
  ControlState* control = Find(id, operation);
  // A nullptr passes straight through, since Find has already reported the unknown control.
  if (control == nullptr || control->isList) return control;
  OnMisuse(std::string(operation) + " on control " + std::to_string(id) + ", which is no list");
  return nullptr;
}

}  // namespace tolvane
