#pragma once

#include <QIcon>
#include <QPixmap>

namespace tolvane {

// Icon resource 135: the window icon of both dialogs and the About box's picture.
QIcon AppIcon();

// The image of an icon resource at its own 32 x 32 size; a null pixmap for unknown ones.
QPixmap IconResourceImage(int resourceId);

}  // namespace tolvane
