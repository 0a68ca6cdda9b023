// The dialog as Windows made it from the template data: classes, styles, texts, places, tab
// order, lists, font, icon, system menu, resources, and how it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DialogHarness.h"
#include "model/ControlIds.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "win32ui/WideText.h"

namespace tolvane::win32::test {
namespace {

using namespace std::chrono_literals;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LONG StyleOf(HWND window) {
  return GetWindowLongW(window, GWL_STYLE);
}

struct StyleCase {
  int id;
  const wchar_t* className;
  LONG required;
  LONG forbidden;
};

// What each kind of control must be, in Win32's own terms.
const StyleCase kStyleCases[] = {
    {IDC_COM_PORT, L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, CBS_SORT},
    {IDC_POWER, L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, CBS_SORT},
    {IDC_FIXED_FREQ, L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, CBS_SORT},
    {IDC_LOG, L"Edit",
     ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_NUMBER | WS_TABSTOP,
     ES_AUTOHSCROLL | WS_HSCROLL | ES_READONLY},
    {IDC_CODE, L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, ES_MULTILINE | ES_READONLY},
    {IDC_OPEN, L"Button", BS_FLAT | WS_TABSTOP, BS_DEFPUSHBUTTON},
    {IDC_SET_MODE, L"Button", BS_FLAT | WS_TABSTOP, BS_DEFPUSHBUTTON},
    {IDC_HOPPING, L"Button", BS_AUTORADIOBUTTON, WS_TABSTOP},
    {IDC_REPEATER, L"Button", BS_AUTORADIOBUTTON, WS_TABSTOP},
    {IDC_WORK_MODE_GROUP, L"Button", BS_GROUPBOX, WS_TABSTOP},
    {IDC_MODE_LABEL, L"Static", WS_GROUP, WS_TABSTOP},
};

TEST(Win32DialogTemplate, EveryControlHasTheClassAndStylesOfItsKind) {
  DialogHarness harness;
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(c.id);
    HWND control = harness.Control(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), c.className);
    const LONG style = StyleOf(control);
    // Button and edit kinds are numbers in the low bits, not flags.
    if (std::wstring(c.className) == L"Button") {
      EXPECT_EQ(style & BS_TYPEMASK, c.required & BS_TYPEMASK);
      EXPECT_EQ(style & (c.required & ~BS_TYPEMASK), c.required & ~BS_TYPEMASK);
    } else {
      EXPECT_EQ(style & c.required, c.required);
    }
    EXPECT_EQ(style & c.forbidden & ~BS_TYPEMASK, 0);
    if (std::wstring(c.className) == L"Edit") {
      // An edit in a dialog draws its border as a client edge.
      const bool bordered = (style & WS_BORDER) != 0 ||
                            (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
      EXPECT_TRUE(bordered);
    }
  }
}

// The combo box hands its scroll bar to the list it drops down, which shows it once the
// items outgrow the list's height.
TEST(Win32DialogTemplate, DropDownListsScrollVertically) {
  DialogHarness harness;
  HWND list = harness.Control(IDC_COM_PORT);
  for (int i = 0; i < 40; ++i) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x"));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(list, &info));
  SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_NE(StyleOf(info.hwndList) & WS_VSCROLL, 0);
  SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
}

// Template order is the windows' order, which is the tab order; texts and places in dialog
// units come from the same data.
TEST(Win32DialogTemplate, ControlsFollowTheDataInOrderTextAndPlace) {
  DialogHarness harness;
  HWND dialog = harness.dialog();
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const ControlTemplate& control : MainDialogTemplate().controls) {
    SCOPED_TRACE(std::string(control.text) + " " + std::to_string(control.id));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), control.id);
    if (control.kind != ControlKind::DropDownList) {
      wchar_t text[128] = {};
      GetWindowTextW(child, text, 128);
      EXPECT_EQ(BytesFromWide(text), control.text);
    }
    RECT expected{control.rect.x, control.rect.y, control.rect.x + control.rect.width,
                  control.rect.y + control.rect.height};
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetWindowRect(child, &actual);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    // Creation and MapDialogRect may round a unit's fraction apart by one pixel.
    EXPECT_NEAR(actual.left, expected.left, 1);
    EXPECT_NEAR(actual.top, expected.top, 1);
    EXPECT_NEAR(actual.right, expected.right, 1);
    // A closed drop-down list is one line high; the data gives its open height.
    if (control.kind != ControlKind::DropDownList) {
      EXPECT_NEAR(actual.bottom, expected.bottom, 1);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "a control the data does not have";
}

TEST(Win32DialogTemplate, DialogHasTheCaptionFrameAndFontTheDataNames) {
  DialogHarness harness;
  HWND dialog = harness.dialog();
  wchar_t caption[128] = {};
  GetWindowTextW(dialog, caption, 128);
  EXPECT_EQ(BytesFromWide(caption), MainDialogTemplate().caption);
  const LONG style = StyleOf(dialog);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_POPUP),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_POPUP);
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  const LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
  EXPECT_EQ(exStyle & (WS_EX_APPWINDOW | WS_EX_CLIENTEDGE), WS_EX_APPWINDOW | WS_EX_CLIENTEDGE);

  // The font asked for; Windows substitutes another face when this one is missing.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW logFont{};
  GetObjectW(font, sizeof logFont, &logFont);
  EXPECT_EQ(std::wstring(logFont.lfFaceName), WideFromUtf8(MainDialogTemplate().fontFamily));
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(logFont.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
}

TEST(Win32DialogTemplate, IconServesAsBigSmallAndDragIcon) {
  DialogHarness harness;
  HWND dialog = harness.dialog();
  const auto big = SendMessageW(dialog, WM_GETICON, ICON_BIG, 0);
  EXPECT_NE(big, 0);
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0), big);
  EXPECT_EQ(SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0), big);
}

TEST(Win32DialogTemplate, SystemMenuEndsWithTheAboutEntryThatOpensTheAboutBox) {
  DialogHarness harness;
  HMENU menu = GetSystemMenu(harness.dialog(), FALSE);
  ASSERT_NE(menu, nullptr);
  const int count = GetMenuItemCount(menu);
  ASSERT_GE(count, 2);
  EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
  wchar_t entry[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(count - 1), entry, 128, MF_BYPOSITION);
  EXPECT_EQ(BytesFromWide(entry), LoadResourceString(IDS_ABOUTBOX));
  EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
            static_cast<UINT>(MF_SEPARATOR));

  // The low four bits of a system command are the system's own.
  PostMessageW(harness.dialog(), WM_SYSCOMMAND, IDM_ABOUTBOX | 0x3, 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (about = harness.FindBox()) != nullptr; }));
  wchar_t caption[128] = {};
  GetWindowTextW(about, caption, 128);
  EXPECT_EQ(BytesFromWide(caption), AboutDialogTemplate().caption);
  EXPECT_NE(GetDlgItem(about, kIdOk), nullptr);
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
  EXPECT_FALSE(harness.ended());
}

TEST(Win32DialogTemplate, ResourcesCarryIconStringAndVersionInChinesePrc) {
  const WORD chinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
  EXPECT_EQ(chinese, kResourceLanguage);
  HMODULE self = GetModuleHandleW(nullptr);
  EXPECT_NE(FindResourceExW(self, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */,
                            MAKEINTRESOURCEW(IDR_MAINFRAME), chinese),
            nullptr);
  // String 101 lives in block 101 / 16 + 1.
  EXPECT_NE(FindResourceExW(self, MAKEINTRESOURCEW(6) /* RT_STRING */,
                            MAKEINTRESOURCEW(IDS_ABOUTBOX / 16 + 1), chinese),
            nullptr);
  wchar_t text[128] = {};
  LoadStringW(self, IDS_ABOUTBOX, text, 128);
  EXPECT_EQ(BytesFromWide(text), LoadResourceString(IDS_ABOUTBOX));

  HRSRC version = FindResourceExW(self, MAKEINTRESOURCEW(16) /* RT_VERSION */,
                                  MAKEINTRESOURCEW(1), chinese);
  ASSERT_NE(version, nullptr);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self, version)));
  // VS_FIXEDFILEINFO follows the block's header and its key "VS_VERSION_INFO".
  const auto* info = reinterpret_cast<const VS_FIXEDFILEINFO*>(data + 40);
  ASSERT_EQ(info->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(info->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(info->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(info->dwProductVersionLS, 0x00000001u);
}

// Enter (no default button: IDOK), Esc (IDCANCEL) and the close box end the dialog; Enter
// in the log window is a line break there.
struct EndCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  INT_PTR result;
};

TEST(Win32DialogEnd, EnterEscAndTheCloseBoxEndTheDialog) {
  const EndCase cases[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, IDOK},
      {"Esc", WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
      {"close box", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogHarness harness;
    // Keys go to the control with the focus, as the keyboard would send them.
    HWND target = c.message == WM_KEYDOWN ? harness.Control(IDC_COM_PORT) : harness.dialog();
    PostMessageW(target, c.message, c.wParam, 0);
    ASSERT_TRUE(harness.WaitEnded());
    EXPECT_EQ(harness.result(), c.result);
  }
}

TEST(Win32DialogEnd, EnterInTheLogWindowIsALineBreak) {
  DialogHarness harness;
  PostMessageW(harness.Control(IDC_LOG), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(WaitUntil([&] { return harness.Text(IDC_LOG) == "\r\n"; }));
  EXPECT_FALSE(harness.ended());
}

}  // namespace
}  // namespace tolvane::win32::test
