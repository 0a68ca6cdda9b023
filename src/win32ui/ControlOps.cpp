/*
 * Carries out control operations by sending window messages to the control found under an
 * identifier. The window's class name decides whether an operation applies: the typed lookups give
 * a null handle for a missing control or one of another kind, and their callers then do nothing or
 * return a neutral value. Text is converted here between the callers' bytes and the controls' wide
 * strings. The object keeps no copy of any control's state, so each read asks the control itself.
 */
#include "win32ui/ControlOps.h"

#include <array>
#include <cwchar>

#include "win32ui/WideText.h"

namespace tolvane::win32 {
namespace {

// The buffer has one element more than the text because WM_GETTEXT also writes a terminating null.
// Its result leaves the null out, so the resize cuts it off: for "COM1" the length is 4, the
// buffer 5 and the final size 4 again.
std::wstring TextOf(HWND control) {
  const auto length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto got = SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

// CB_GETLBTEXT is told no buffer size, so the length has to be asked first and the buffer made
// large enough. An index outside the list gives an empty string.
std::wstring ItemText(HWND list, int index) {
  const auto length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto got = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == CB_ERR ? 0 : static_cast<size_t>(got));
  return text;
}

}  // namespace

ControlOps::ControlOps(HWND dialog, WarnFunction warn) : dialog_(dialog), warn_(std::move(warn)) {}

// Compares without regard to case, as window class names do. Check boxes, option buttons, push
// buttons and group boxes all share the class "Button", so this cannot tell them apart.
ControlOps::Kind ControlOps::KindOf(HWND control) const {
  if (control == nullptr) return Kind::None;
  std::array<wchar_t, 32> name{};
  GetClassNameW(control, name.data(), static_cast<int>(name.size()));
  if (_wcsicmp(name.data(), L"Button") == 0) return Kind::Button;
  if (_wcsicmp(name.data(), L"Edit") == 0) return Kind::Edit;
  if (_wcsicmp(name.data(), L"ComboBox") == 0) return Kind::ComboBox;
  if (_wcsicmp(name.data(), L"Static") == 0) return Kind::Static;
  return Kind::None;
}

HWND ControlOps::ComboBox(int id) const {
  HWND control = GetDlgItem(dialog_, id);
  return KindOf(control) == Kind::ComboBox ? control : nullptr;
}

HWND ControlOps::Button(int id) const {
  HWND control = GetDlgItem(dialog_, id);
  return KindOf(control) == Kind::Button ? control : nullptr;
}

void ControlOps::EnableWindow(int id, bool enable) {
  // The leading :: reaches the Win32 function; the bare name would find this method instead.
  if (HWND control = GetDlgItem(dialog_, id)) ::EnableWindow(control, enable ? TRUE : FALSE);
}

// A program sets each option button on its own: the partner keeps its state.
void ControlOps::SetCheck(int id, bool checked) {
  if (HWND button = Button(id)) {
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

bool ControlOps::GetCheck(int id) {
  HWND button = Button(id);
  // A three-state button in its indeterminate state reads as unchecked.
  return button != nullptr && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int ControlOps::GetCurSel(int id) {
  HWND list = ComboBox(id);
  return list == nullptr ? -1 : static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL clears the selection only for -1: another index outside the items leaves the
// old selection as it was.
void ControlOps::SetCurSel(int id, int index) {
  HWND list = ComboBox(id);
  if (list == nullptr) return;
  const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  // With 3 items, index 2 is kept, while 3 and -7 both become -1 and clear the selection.
  const int at = index >= 0 && index < count ? index : -1;
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void ControlOps::ResetContent(int id) {
  if (HWND list = ComboBox(id)) SendMessageW(list, CB_RESETCONTENT, 0, 0);
}

void ControlOps::InsertString(int id, int index, std::string_view text) {
  HWND list = ComboBox(id);
  if (list == nullptr) return;
  // CB_INSERTSTRING appends for any index past the end; only -1 appends here.
  const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  // With 3 items, -1 becomes 3 and appends, as does 3 itself; 4 and -2 insert nothing.
  const int at = index == -1 ? count : index;
  if (at < 0 || at > count) return;
  const std::wstring item = WideFromBytes(text);
  // Unlike CB_ADDSTRING, this message does not sort the list, so the item stays at the index asked
  // for.
  SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(at),
               reinterpret_cast<LPARAM>(item.c_str()));
}

void ControlOps::SetWindowText(int id, std::string_view text) {
  HWND control = GetDlgItem(dialog_, id);
  const Kind kind = KindOf(control);
  if (kind == Kind::None || kind == Kind::ComboBox) return;  // a pick-only list takes no text
  const std::wstring wide = WideFromBytes(text);
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string ControlOps::GetWindowText(int id) {
  HWND control = GetDlgItem(dialog_, id);
  switch (KindOf(control)) {
    case Kind::None:
      return {};
    case Kind::ComboBox: {
      const auto index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
      // Without a selection CB_GETCURSEL gives -1, which reads as empty text.
      return index < 0 ? std::string() : BytesFromWide(ItemText(control, index));
    }
    default:
      return BytesFromWide(TextOf(control));
  }
}

void ControlOps::Warn(std::string_view text, std::string_view caption) {
  if (warn_) warn_(text, caption);
}

int ControlOps::SelectString(int id, std::string_view text) {
  HWND list = ComboBox(id);
  // Empty text is refused before the search and leaves the selection alone.
  if (list == nullptr || text.empty()) return -1;
  const std::wstring wide = WideFromBytes(text);
  // CB_FINDSTRING searches from the first item for a case-insensitive prefix.
  const auto found = SendMessageW(list, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(wide.c_str()));
  // Without a match the earlier selection stays.
  if (found == CB_ERR) return -1;
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  return static_cast<int>(found);
}

void ControlOps::ScrollToEnd(int id) {
  HWND edit = GetDlgItem(dialog_, id);
  if (KindOf(edit) != Kind::Edit) return;
  const auto lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
  SendMessageW(edit, EM_LINESCROLL, 0, lines);
}

void ControlOps::SetFocus(int id) {
  if (HWND control = GetDlgItem(dialog_, id)) ::SetFocus(control);
}

}  // namespace tolvane::win32
