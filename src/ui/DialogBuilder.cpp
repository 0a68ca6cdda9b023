/*
 * Builds the child widgets of a dialog from a template and hands back an index of them.
 * BuildDialog sets the font first, because the pixel sizes and the widgets' own size hints depend
 * on it. Each control then passes through creation, naming, focus policy, placement and option
 * grouping, in template order. Stacking, tab order and list items follow after the loop, since
 * they work on the finished set. The dialog is the Qt parent of every widget and button group, so
 * the pointers in BuiltDialog are good only as long as the dialog lives.
 */
#include "ui/DialogBuilder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "ui/AppIcon.h"
#include "ui/DialogUnits.h"
#include "ui/LogEdit.h"
#include "ui/QtText.h"

namespace tolvane {
namespace {

using qt_text::FromProgramText;

bool Has(unsigned styles, unsigned style) {
  return (styles & style) != 0;
}

const char* KindPrefix(ControlKind kind) {
  // No default case, so a compiler can warn when a new kind is not handled. Edit leaves the switch
  // and shares the final return.
  switch (kind) {
    case ControlKind::GroupBox:
      return "groupBox";
    case ControlKind::Label:
      return "label";
    case ControlKind::Icon:
      return "icon";
    case ControlKind::DropDownList:
      return "list";
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      return "button";
    case ControlKind::OptionButton:
      return "option";
    case ControlKind::Edit:
      break;
  }
  return "edit";
}

// Controls without a symbol are named by kind and text ("label_ComPort"), or by kind and
// template position when they have no text.
QString ObjectName(const ControlTemplate& control, size_t position) {
  if (!control.symbol.empty()) return FromProgramText(control.symbol);
  QString name = FromProgramText(KindPrefix(control.kind)) + u'_';
  bool wordStart = true;
  for (const QChar c : FromProgramText(control.text)) {
    if (!c.isLetterOrNumber()) {
      wordStart = true;
      continue;
    }
    // Only the first character after a gap is raised, the others keep their case: "Com port:" on a
    // label gives "label_ComPort".
    name += wordStart ? c.toUpper() : c;
    wordStart = false;
  }
  // The position counts from 0, so a fourth control that is an icon without text or symbol becomes
  // "icon_3".
  if (control.text.empty()) name += QString::number(position);
  return name;
}

QWidget* MakeEdit(const ControlTemplate& control, QWidget& parent) {
  // Only multi-line edits become a LogEdit; a single-line one takes nothing but its frame from the
  // styles.
  if (!Has(control.styles, kMultiLine)) {
    auto* edit = new QLineEdit(&parent);
    edit->setFrame(Has(control.styles, kBorder));
    return edit;
  }
  auto* edit = new LogEdit(Has(control.styles, kDigitsOnly), &parent);
  edit->setLineWrapMode(Has(control.styles, kAutoHScroll) ? QPlainTextEdit::NoWrap
                                                          : QPlainTextEdit::WidgetWidth);
  edit->setVerticalScrollBarPolicy(Has(control.styles, kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
  // Off even when wrapping is off: long lines are then reached by moving the cursor, not with a
  // bar.
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (!Has(control.styles, kBorder)) edit->setFrameShape(QFrame::NoFrame);
  return edit;
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget& parent) {
  const QString text = FromProgramText(control.text);
  switch (control.kind) {
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(text, &parent);
      // A frame only: clicks reach the controls drawn inside it.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      return box;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(text, &parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(&parent);
      label->setPixmap(IconResourceImage(control.image));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::DropDownList:
      return new QComboBox(&parent);  // not editable: pick only
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(text, &parent);
      button->setFlat(Has(control.styles, kFlat));
      button->setDefault(control.kind == ControlKind::DefaultPushButton);
      return button;
    }
    case ControlKind::OptionButton:
      return new QRadioButton(text, &parent);
    case ControlKind::Edit:
      // Edit has two possible widget classes, so it leaves the switch for MakeEdit to choose by
      // style.
      break;
  }
  return MakeEdit(control, parent);
}

// The tab-stop style wins over the kind. StrongFocus also serves as the mark by which SetTabOrder
// picks its widgets, so a change here changes the tab chain too.
Qt::FocusPolicy FocusPolicyFor(const ControlTemplate& control) {
  if (Has(control.styles, kTabStop)) return Qt::StrongFocus;
  switch (control.kind) {
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Icon:
      return Qt::NoFocus;
    default:
      return Qt::ClickFocus;
  }
}

// A drop-down list's template height is that of the open list; the closed box keeps the
// height its style needs, within the template's height.
void PlaceList(QComboBox& list, const QRect& rect) {
  // Relies on the font the list inherits from the dialog, so the font must be set before any list
  // is placed.
  const int closedHeight = std::min(list.sizeHint().height(), rect.height());
  list.setGeometry(rect.x(), rect.y(), rect.width(), closedHeight);
  const int itemHeight = std::max(1, list.fontMetrics().height());
  // The height left under the closed box is shared out in text lines: a template height of 60 with
  // a closed height of 22 and lines of 16 gives (60 - 22) / 16 = 2 visible items. The inner max
  // prevents a division by zero, the outer one keeps at least one item visible.
  list.setMaxVisibleItems(std::max(1, (rect.height() - closedHeight) / itemHeight));
}

// A label never cuts its own text short: where the dialog's font runs wider than the one
// the template was drawn for, it grows to the right.
void PlaceLabel(QLabel& label, const QRect& rect) {
  // The spare pixel gives the last character a little room beyond its measured advance.
  const int textWidth = label.fontMetrics().horizontalAdvance(label.text()) + 1;
  label.setGeometry(rect.x(), rect.y(), std::max(rect.width(), textWidth), rect.height());
}

void Place(QWidget& widget, const QRect& rect) {
  if (auto* list = qobject_cast<QComboBox*>(&widget)) {
    PlaceList(*list, rect);
  } else if (auto* label = qobject_cast<QLabel*>(&widget);
             label != nullptr && label->pixmap().isNull()) {
    PlaceLabel(*label, rect);
  } else {
    widget.setGeometry(rect);
  }
}

// Flat push buttons keep a thin frame, so they still read as buttons.
constexpr const char* kFlatButtonStyle =
    "QPushButton[flat=\"true\"] { border: 1px solid palette(dark); border-radius: 2px;"
    " background: palette(button); padding: 0px 4px; }"
    "QPushButton[flat=\"true\"]:hover { background: palette(light); }"
    "QPushButton[flat=\"true\"]:pressed { background: palette(midlight); }"
    "QPushButton[flat=\"true\"]:focus { border: 1px solid palette(highlight); }"
    "QPushButton[flat=\"true\"]:disabled { border-color: palette(mid); }";

Qt::WindowFlags WindowFlagsFor(unsigned styles) {
  // CustomizeWindowHint switches off Qt's default title bar hints, so just the parts asked for by
  // the styles below appear.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (Has(styles, kDlgCaption)) flags |= Qt::WindowTitleHint;
  if (Has(styles, kDlgSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (Has(styles, kDlgMinimizeBox)) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

void SetUpWindow(const DialogTemplate& dialogTemplate, QDialog& dialog, const DialogUnits& units) {
  // Qt hides a visible window when its flags change, so this belongs before the dialog is shown.
  dialog.setWindowFlags(WindowFlagsFor(dialogTemplate.styles));
  dialog.setWindowTitle(FromProgramText(dialogTemplate.caption));
  dialog.setFixedSize(units.X(dialogTemplate.width), units.Y(dialogTemplate.height));
  // Set on the dialog, the sheet reaches all its child buttons; the selector limits it to those
  // with the flat property, which MakeWidget sets from kFlat.
  dialog.setStyleSheet(FromProgramText(kFlatButtonStyle));
}

// Option buttons pair up within the control group they belong to; each label (any control
// with kGroup) starts a new group.
void JoinOptionGroup(const ControlTemplate& control, QWidget& widget, QDialog& dialog,
                     QButtonGroup*& currentGroup, BuiltDialog& built) {
  // currentGroup is the caller's variable and lasts from one control to the next. This reset comes
  // before the type check, so any kind of control can end a group, and an option button with
  // kGroup opens a new one itself.
  if (Has(control.styles, kGroup)) currentGroup = nullptr;
  auto* option = qobject_cast<QRadioButton*>(&widget);
  if (option == nullptr || !Has(control.styles, kAutoOption)) return;
  // All option buttons share the dialog as parent, so Qt's exclusion by parent would not tell the
  // groups apart; the QButtonGroup does that instead.
  option->setAutoExclusive(false);
  // Made when the first option button turns up, so a control group without one adds nothing to
  // optionGroups. Label, option, option, label, edit, with kGroup on both labels, gives one group
  // of two buttons.
  if (currentGroup == nullptr) {
    currentGroup = new QButtonGroup(&dialog);
    currentGroup->setExclusive(true);
    built.optionGroups.push_back(currentGroup);
  }
  currentGroup->addButton(option);
}

void SetTabOrder(const BuiltDialog& built) {
  QWidget* previous = nullptr;
  for (QWidget* widget : built.controls) {
    if (widget->focusPolicy() != Qt::StrongFocus) continue;
    // Links neighbours from front to back: for A, B, C it sets A to B, then B to C. Each link
    // builds on the one before, so the order of the calls matters.
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void FillLists(const DialogTemplate& dialogTemplate, const BuiltDialog& built) {
  for (const ListInit& init : dialogTemplate.lists) {
    auto* list = qobject_cast<QComboBox*>(built.Find(init.id));
    // Covers both an unknown identifier, for which Find gives null, and one that belongs to
    // another kind of control.
    if (list == nullptr) continue;
    for (std::string_view item : init.items) list->addItem(FromProgramText(item));
    // Has to come after the items: Qt selects the first item added to an empty combo box.
    list->setCurrentIndex(-1);  // a list starts without a selection
  }
}

}  // namespace

// Returns null for an identifier that is not in the map, so callers must check the result before
// use.
QWidget* BuiltDialog::Find(int id) const {
  const auto found = byId.find(id);
  return found == byId.end() ? nullptr : found->second;
}

BuiltDialog BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog) {
  dialog.setFont(DialogFont(dialogTemplate));
  // Read back from the dialog, so the units are measured with the font the child widgets inherit.
  const DialogUnits units(dialog.font());
  SetUpWindow(dialogTemplate, dialog, units);

  BuiltDialog built;
  QButtonGroup* currentGroup = nullptr;
  for (size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
    const ControlTemplate& control = dialogTemplate.controls[i];
    QWidget* widget = MakeWidget(control, dialog);
    widget->setObjectName(ObjectName(control, i));
    widget->setProperty(kControlIdProperty, control.id);
    widget->setFocusPolicy(FocusPolicyFor(control));
    Place(*widget, units.ToPixels(control.rect));
    JoinOptionGroup(control, *widget, dialog, currentGroup, built);
    built.controls.push_back(widget);
    // Controls with an identifier of 0 or less are reached through the controls vector only. When
    // an identifier occurs twice, emplace keeps the first widget.
    if (control.id > 0) built.byId.emplace(control.id, widget);
  }
  // Group boxes only frame what lies inside them: keep them beneath every other control.
  for (auto it = built.controls.rbegin(); it != built.controls.rend(); ++it) {
    if (qobject_cast<QGroupBox*>(*it) != nullptr) (*it)->lower();
  }
  SetTabOrder(built);
  FillLists(dialogTemplate, built);
  return built;
}

}  // namespace tolvane
