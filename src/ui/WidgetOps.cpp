#include "ui/WidgetOps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "model/TextParse.h"

#include "ui/LogText.h"
#include "ui/OptionButtons.h"
#include "ui/QtText.h"

namespace tolvane {

// The dialog's texts are 8-bit: each byte is one character.
using qt_text::FromBytes;
using qt_text::ToBytes;

WidgetOps::WidgetOps(const BuiltDialog& controls, WarnFunction warn)
    : controls_(controls), warn_(std::move(warn)) {}

void WidgetOps::EnableWindow(int id, bool enable) {
  QWidget* widget = controls_.Find(id);
  if (widget == nullptr) return;
  QWidget* window = widget->window();
  if (!enable && window->focusWidget() == widget) {
    // A widget losing its input passes the focus to the next one in the tab order, and a push
    // button there becomes the one Enter and Space press. Nobody chose that control: the
    // dialog keeps the keys itself, where Enter ends it as outside any button.
    window->setFocus(Qt::OtherFocusReason);
  }
  widget->setEnabled(enable);
}

void WidgetOps::SetCheck(int id, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(controls_.Find(id))) {
    SetOptionChecked(*button, checked);
  }
}

bool WidgetOps::GetCheck(int id) {
  auto* button = qobject_cast<QAbstractButton*>(controls_.Find(id));
  return button != nullptr && button->isChecked();
}

int WidgetOps::GetCurSel(int id) {
  auto* list = qobject_cast<QComboBox*>(controls_.Find(id));
  return list == nullptr ? -1 : list->currentIndex();
}

void WidgetOps::SetCurSel(int id, int index) {
  auto* list = qobject_cast<QComboBox*>(controls_.Find(id));
  if (list == nullptr) return;
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int WidgetOps::SelectString(int id, std::string_view text) {
  auto* list = qobject_cast<QComboBox*>(controls_.Find(id));
  if (list == nullptr) return -1;
  for (int i = 0; i < list->count(); ++i) {
    if (BeginsWithIgnoringCase(ToBytes(list->itemText(i)), text)) {
      list->setCurrentIndex(i);
      return i;
    }
  }
  return -1;
}

void WidgetOps::ResetContent(int id) {
  if (auto* list = qobject_cast<QComboBox*>(controls_.Find(id))) list->clear();
}

void WidgetOps::InsertString(int id, int index, std::string_view text) {
  auto* list = qobject_cast<QComboBox*>(controls_.Find(id));
  if (list == nullptr) return;
  const int at = index == -1 ? list->count() : index;
  if (at < 0 || at > list->count()) return;
  if (list->count() > 0) {
    list->insertItem(at, FromBytes(text));
    return;
  }
  // A combo box selects the first item put into an empty list. Nobody picked it: take the
  // selection back before anyone hears of it.
  const QSignalBlocker quiet(list);
  list->insertItem(at, FromBytes(text));
  list->setCurrentIndex(-1);
}

void WidgetOps::SetWindowText(int id, std::string_view text) {
  QWidget* widget = controls_.Find(id);
  if (auto* log = qobject_cast<QPlainTextEdit*>(widget)) {
    log->setPlainText(LogToDisplay(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(FromBytes(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(FromBytes(text));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(FromBytes(text));
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setTitle(FromBytes(text));
  }
  // A pick-only list takes no text.
}

std::string WidgetOps::GetWindowText(int id) {
  QWidget* widget = controls_.Find(id);
  if (auto* log = qobject_cast<QPlainTextEdit*>(widget)) return LogFromDisplay(log->toPlainText());
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ToBytes(edit->text());
  if (auto* list = qobject_cast<QComboBox*>(widget)) {
    return list->currentIndex() < 0 ? std::string() : ToBytes(list->currentText());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ToBytes(button->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToBytes(label->text());
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return ToBytes(box->title());
  return {};
}

void WidgetOps::Warn(std::string_view text, std::string_view caption) {
  if (warn_) warn_(text, caption);
}

}  // namespace tolvane
