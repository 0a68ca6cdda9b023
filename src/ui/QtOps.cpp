/*
 * Wraps each control operation in a small function object and passes it to the dispatcher, which
 * runs it against direct_. Operations with a result also pass the value to return once the
 * dispatcher is closed. direct_ is held by reference, so it must outlive the calls made through
 * this object.
 */
#include "ui/QtOps.h"

namespace tolvane {

// The work copies what it needs: after Close the caller may be gone while it still runs.

QtOps::QtOps(DialogOps& direct) : direct_(direct) {}

void QtOps::EnableWindow(int id, bool enable) {
  dispatcher_.Call([this, id, enable] { direct_.EnableWindow(id, enable); });
}

void QtOps::SetCheck(int id, bool checked) {
  dispatcher_.Call([this, id, checked] { direct_.SetCheck(id, checked); });
}

bool QtOps::GetCheck(int id) {
  // A false can also mean that the dispatcher was closed, not just that the button is unchecked.
  return dispatcher_.Call([this, id] { return direct_.GetCheck(id); }, false);
}

int QtOps::GetCurSel(int id) {
  return dispatcher_.Call([this, id] { return direct_.GetCurSel(id); }, -1);
}

void QtOps::SetCurSel(int id, int index) {
  dispatcher_.Call([this, id, index] { direct_.SetCurSel(id, index); });
}

int QtOps::SelectString(int id, std::string_view text) {
  return dispatcher_.Call(
      [this, id, value = std::string(text)] { return direct_.SelectString(id, value); }, -1);
}

void QtOps::ResetContent(int id) {
  dispatcher_.Call([this, id] { direct_.ResetContent(id); });
}

void QtOps::InsertString(int id, int index, std::string_view text) {
  dispatcher_.Call(
      [this, id, index, item = std::string(text)] { direct_.InsertString(id, index, item); });
}

void QtOps::SetWindowText(int id, std::string_view text) {
  dispatcher_.Call([this, id, value = std::string(text)] { direct_.SetWindowText(id, value); });
}

std::string QtOps::GetWindowText(int id) {
  return dispatcher_.Call([this, id] { return direct_.GetWindowText(id); }, std::string());
}

void QtOps::Warn(std::string_view text, std::string_view caption) {
  // Both texts are copied for the same reason as in SelectString.
  dispatcher_.Call([this, message = std::string(text), title = std::string(caption)] {
    direct_.Warn(message, title);
  });
}

}  // namespace tolvane
