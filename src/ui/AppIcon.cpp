#include "ui/AppIcon.h"

#include "res/ResourceIds.h"
#include "ui/QtText.h"

namespace tolvane {
namespace {

QString AppIconPath() {
  return qt_text::FromProgramText(kAppIconPath);  // a path among the built-in resources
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
