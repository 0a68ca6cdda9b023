/*
 * Keeps the main dialog's controls as plain records in a map keyed by control id, so that handlers
 * can read and change them without a screen. The public calls take mutex_ themselves or go through
 * Control, which does; Find and FindList do not lock and hand out pointers into the map, so they
 * are to be called, and their result used, with the lock held. An unknown id is not an error:
 * setters ignore it and getters return a neutral value. Warnings are collected in a list instead
 * of being shown.
 */
#include "cli/HeadlessDialog.h"

#include "model/ControlIds.h"
#include "model/TextParse.h"
#include "res/Resources.h"

namespace tolvane::cli {

HeadlessDialog::HeadlessDialog() {
  // Every control of the main dialog's template, with the text it starts with; the lists
  // then get the template's initial items, as the dialog's creation gives them.
  const DialogTemplate& main = MainDialogTemplate();
  for (const ControlTemplate& control : main.controls) {
    // IDC_STATIC is by convention shared by labels that no code addresses, and a map keyed by id
    // could not tell them apart.
    if (control.id == IDC_STATIC) continue;
    ControlState state;
    state.isList = control.kind == ControlKind::DropDownList;
    if (!state.isList) state.text = control.text;
    controls_[control.id] = state;
  }
  for (const ListInit& list : main.lists) {
    // The loop above must run first, because it is what marks the entry as a list.
    for (const std::string_view item : list.items) controls_[list.id].items.emplace_back(item);
  }
}

void HeadlessDialog::EnableWindow(int id, bool enable) {
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id)) control->enabled = enable;
}

void HeadlessDialog::SetCheck(int id, bool checked) {
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id)) control->checked = checked;
}

bool HeadlessDialog::GetCheck(int id) {
  std::lock_guard hold(mutex_);
  const ControlState* control = Find(id);
  return control != nullptr && control->checked;
}

int HeadlessDialog::GetCurSel(int id) {
  std::lock_guard hold(mutex_);
  const ControlState* list = FindList(id);
  return list != nullptr ? list->selection : -1;
}

void HeadlessDialog::SetCurSel(int id, int index) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  const bool inside = index >= 0 && index < static_cast<int>(list->items.size());
  // An index outside the list clears the selection: with three items, 3 gives -1.
  list->selection = inside ? index : -1;
}

int HeadlessDialog::SelectString(int id, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return -1;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (BeginsWithIgnoringCase(list->items[i], text)) {
      list->selection = static_cast<int>(i);
      return list->selection;
    }
  }
  // The first match wins. Without one the old selection stays, so -1 here does not mean that
  // nothing is selected.
  return -1;
}

void HeadlessDialog::ResetContent(int id) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  list->items.clear();
  // The old position would point past the emptied items, and SelectedText indexes with it.
  list->selection = -1;
}

void HeadlessDialog::InsertString(int id, int index, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  const int count = static_cast<int>(list->items.size());
  if (index == -1) index = count;  // -1 appends
  if (index < 0 || index > count) return;
  list->items.insert(list->items.begin() + index, std::string(text));
  // Keeps the same item selected: with 2 selected, inserting at 1 moves the selection to 3, while
  // inserting at 3 leaves it. A selection of -1 is below every valid index and stays.
  if (list->selection >= index) ++list->selection;
}

void HeadlessDialog::SetWindowText(int id, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* control = Find(id);
  // A pick-only list takes no text.
  if (control != nullptr && !control->isList) control->text = text;
}

std::string HeadlessDialog::GetWindowText(int id) {
  return SelectedText(id);
}

void HeadlessDialog::Warn(std::string_view text, std::string_view caption) {
  std::lock_guard hold(mutex_);
  warnings_.push_back({std::string(text), std::string(caption)});
}

ControlState HeadlessDialog::Control(int id) const {
  std::lock_guard hold(mutex_);
  const auto found = controls_.find(id);
  return found != controls_.end() ? found->second : ControlState{};
}

std::string HeadlessDialog::SelectedText(int id) const {
  // Works on a copy, so selection and items belong to the same moment although the lock is already
  // released.
  const ControlState control = Control(id);
  if (!control.isList) return control.text;
  if (control.selection < 0) return {};
  return control.items[static_cast<size_t>(control.selection)];
}

std::vector<WarningBox> HeadlessDialog::warnings() const {
  std::lock_guard hold(mutex_);
  return warnings_;
}

std::vector<WarningBox> HeadlessDialog::TakeWarnings() {
  std::lock_guard hold(mutex_);
  // Earlier warnings stay in the list and only the mark moves: with five stored and three taken,
  // this returns the last two.
  std::vector<WarningBox> fresh(warnings_.begin() + static_cast<long>(warningsTaken_),
                                warnings_.end());
  warningsTaken_ = warnings_.size();
  return fresh;
}

ControlState* HeadlessDialog::Find(int id) {
  const auto found = controls_.find(id);
  return found != controls_.end() ? &found->second : nullptr;
}

ControlState* HeadlessDialog::FindList(int id) {
  ControlState* control = Find(id);
  // Null for a control that is not a list too, so list calls on a text control do nothing.
  return control != nullptr && control->isList ? control : nullptr;
}

}  // namespace tolvane::cli
