/*
 * Stands in where there is no native system menu to extend.
 */
#include <QByteArray>

#include "ui/SystemMenu.h"

namespace tolvane {

bool AppendSystemMenuEntry(QWidget&, int, const QString&) {
  return false;
}

int SystemMenuCommand(const QByteArray&, void*) {
  return 0;
}

}  // namespace tolvane
