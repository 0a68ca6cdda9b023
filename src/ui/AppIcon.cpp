#include "ui/AppIcon.h"

#include "res/ResourceIds.h"

namespace tolvane {
namespace {

QString AppIconPath() {
  return QString::fromLatin1(kAppIconPath.data(), static_cast<qsizetype>(kAppIconPath.size()));
}

}  // namespace

QIcon AppIcon() {
  return QIcon(AppIconPath());
}

QPixmap IconResourceImage(int resourceId) {
  if (resourceId != IDR_MAINFRAME) return {};
  return QPixmap(AppIconPath());
}

}  // namespace tolvane
