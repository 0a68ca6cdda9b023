#pragma once

#include <QFont>
#include <QRect>

#include "res/DialogTemplate.h"

namespace tolvane {

// Converts dialog units into pixels for one font: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height, so a layout keeps
// its proportions at every font size and screen scale.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int X(int units) const;
  int Y(int units) const;
  // Edges are converted separately, so neighbouring controls stay flush.
  QRect ToPixels(const DluRect& rect) const;

  double averageCharWidth() const { return averageCharWidth_; }
  double fontHeight() const { return fontHeight_; }

 private:
  double averageCharWidth_;
  double fontHeight_;
};

// The template's font where the system has it, otherwise the default family at its size.
QFont DialogFont(const DialogTemplate& dialog);

}  // namespace tolvane
