#pragma once

#include <QString>

class QWidget;

namespace tolvane {

// The window's system menu, where the platform lets a program add to it (Windows). Elsewhere
// the window manager owns that menu and these do nothing.

// Appends a separator and an entry with `command` and `text`; false where not possible.
bool AppendSystemMenuEntry(QWidget& window, int command, const QString& text);

// The system-menu command a native window message carries, or 0 when it is none.
int SystemMenuCommand(const QByteArray& eventType, void* message);

}  // namespace tolvane
