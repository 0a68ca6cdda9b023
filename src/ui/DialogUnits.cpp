/*
 * Measures a font once, when a DialogUnits is made, and scales template coordinates by the result.
 */
#include "ui/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

#include "ui/QtText.h"

namespace tolvane {
namespace {

// The width of the 52 letters over 52: the usual measure of a font's average character.
double AverageLetterWidth(const QFontMetricsF& metrics) {
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return metrics.horizontalAdvance(kLetters) / static_cast<double>(kLetters.size());
}

int Round(double value) {
  // lround takes halves away from zero, so 10.5 becomes 11.
  return static_cast<int>(std::lround(value));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  averageCharWidth_ = AverageLetterWidth(metrics);
  fontHeight_ = metrics.height();
}

int DialogUnits::X(int units) const {
  return Round(units * averageCharWidth_ / 4.0);
}

int DialogUnits::Y(int units) const {
  return Round(units * fontHeight_ / 8.0);
}

QRect DialogUnits::ToPixels(const DluRect& rect) const {
  const int left = X(rect.x);
  const int top = Y(rect.y);
  // With an average width of 7, x = 3 and width = 3 give edges round(5.25) = 5 and round(10.5) =
  // 11, so 6 pixels. Converting the width alone would give 5 and leave a gap before a neighbour
  // starting at unit 6.
  return {left, top, X(rect.x + rect.width) - left, Y(rect.y + rect.height) - top};
}

QFont DialogFont(const DialogTemplate& dialog) {
  const QString family = qt_text::FromProgramText(dialog.fontFamily);
  QFont font = QGuiApplication::font();
  if (QFontDatabase::hasFamily(family)) font.setFamily(family);
  font.setPointSize(dialog.fontPoints);
  return font;
}

}  // namespace tolvane
