// Windows only: kept apart because <windows.h> renames functions the dialog uses.
#include <windows.h>
#include <QByteArray>
#include <QWidget>

#include "ui/SystemMenu.h"

namespace tolvane {

bool AppendSystemMenuEntry(QWidget& window, int command, const QString& text) {
  HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
  if (menu == nullptr || text.isEmpty()) return false;
  const std::wstring entry = text.toStdWString();
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  return AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), entry.c_str()) != FALSE;
}

int SystemMenuCommand(const QByteArray& eventType, void* message) {
  if (eventType != "windows_generic_MSG" || message == nullptr) return 0;
  const MSG* msg = static_cast<const MSG*>(message);
  if (msg->message != WM_SYSCOMMAND) return 0;
  // The low four bits belong to the system.
  return static_cast<int>(msg->wParam & 0xFFF0);
}

}  // namespace tolvane
