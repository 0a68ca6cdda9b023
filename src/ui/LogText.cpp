/*
 * Converts line ends between the log's bytes and the window's text, in one pass each way.
 */
#include "ui/LogText.h"

#include <algorithm>

#include "ui/QtText.h"

namespace tolvane {

QString LogToDisplay(std::string_view raw, bool afterCarriageReturn) {
  std::string shown;
  shown.reserve(raw.size());
  bool previousWasCr = afterCarriageReturn;
  for (const char c : raw) {
    // "a\r\nb" becomes "a\nb": the "\r" has already produced the break. A lone "\r" or "\n" gives
    // one break too, and comes back as "\r\n".
    if (c == '\n' && previousWasCr) {
      previousWasCr = false;  // second half of "\r\n": already shown
      continue;
    }
    previousWasCr = c == '\r';
    shown.push_back(c == '\r' ? '\n' : c);
  }
  return qt_text::FromBytes(shown);
}

std::string LogFromDisplay(const QString& shown) {
  const std::string bytes = qt_text::ToBytes(shown);
  std::string raw;
  raw.reserve(bytes.size() + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  for (const char c : bytes) {
    if (c == '\n') raw.push_back('\r');
    raw.push_back(c);
  }
  return raw;
}

}  // namespace tolvane
