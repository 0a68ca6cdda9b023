/*
 * Turns the dialog template's own kinds and style bits into the class atoms and style words that
 * DlgTemplateEx writes. ControlStyle joins one choice made by kind with the flags found in a
 * table, while the two dialog functions work from tables alone. Nothing here keeps state, so the
 * calls can come in any order. A bit without a table row adds nothing in Translate.
 */
#include "win32ui/ControlStyles.h"

#include <utility>

namespace tolvane::win32 {
namespace {

// The atoms of the predefined control classes in a dialog template.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kComboBoxAtom = 0x0085;

// Button types are numbers, not flags, so exactly one may be chosen: a default push button (1)
// joined with a group box (7) would read as a group box. Edit and button styles also share bit
// values, ES_MULTILINE being equal to BS_RADIOBUTTON, so kMultiLine belongs on edit controls
// alone.
DWORD KindStyle(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::GroupBox:
      return BS_GROUPBOX;
    case ControlKind::Label:
      return SS_LEFT;
    case ControlKind::Icon:
      return SS_ICON;
    case ControlKind::DropDownList:
      return (control.styles & kPickOnly) ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    case ControlKind::PushButton:
      return BS_PUSHBUTTON;
    case ControlKind::DefaultPushButton:
      return BS_DEFPUSHBUTTON;
    case ControlKind::OptionButton:
      return (control.styles & kAutoOption) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
    case ControlKind::Edit:
      return ES_LEFT;
  }
  return 0;
}

// Template bits and the Win32 style each one stands for. kPickOnly and kAutoOption choose
// the kind's own style above.
constexpr std::pair<unsigned, DWORD> kStyleBits[] = {
    {kTabStop, WS_TABSTOP},         {kGroup, WS_GROUP},           {kVScroll, WS_VSCROLL},
    {kFlat, BS_FLAT},               {kBorder, WS_BORDER},         {kMultiLine, ES_MULTILINE},
    {kAutoVScroll, ES_AUTOVSCROLL}, {kAutoHScroll, ES_AUTOHSCROLL}, {kWantReturn, ES_WANTRETURN},
    {kDigitsOnly, ES_NUMBER},
};

constexpr std::pair<unsigned, DWORD> kDialogBits[] = {
    {kDlgVisible, WS_VISIBLE},         {kDlgPopup, WS_POPUP},       {kDlgModalFrame, DS_MODALFRAME},
    {kDlgCaption, WS_CAPTION},         {kDlgSystemMenu, WS_SYSMENU}, {kDlgMinimizeBox, WS_MINIMIZEBOX},
    {kDlgSetForeground, DS_SETFOREGROUND},
};

constexpr std::pair<unsigned, DWORD> kDialogExBits[] = {
    {kDlgAppWindow, WS_EX_APPWINDOW},
    {kDlgClientEdge, WS_EX_CLIENTEDGE},
};

template <size_t N>
DWORD Translate(unsigned bits, const std::pair<unsigned, DWORD> (&table)[N]) {
  DWORD style = 0;
  for (const auto& [bit, win32] : table) {
    if (bits & bit) style |= win32;
  }
  return style;
}

}  // namespace

WORD ControlClassAtom(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::OptionButton:
      return kButtonAtom;
    case ControlKind::Label:
    case ControlKind::Icon:
      return kStaticAtom;
    case ControlKind::DropDownList:
      return kComboBoxAtom;
    case ControlKind::Edit:
      return kEditAtom;
  }
  return kStaticAtom;
}

DWORD ControlStyle(const ControlTemplate& control) {
  return WS_CHILD | WS_VISIBLE | KindStyle(control) | Translate(control.styles, kStyleBits);
}

DWORD DialogStyle(unsigned styles) {
  // DS_SETFONT must be set because DlgTemplateEx writes the font fields; without it Windows would
  // read them as the start of the first control.
  return DS_SETFONT | Translate(styles, kDialogBits);
}

DWORD DialogExStyle(unsigned styles) {
  return Translate(styles, kDialogExBits);
}

}  // namespace tolvane::win32
