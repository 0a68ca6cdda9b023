#include "ui/LogText.h"

namespace tolvane {

QString LogToDisplay(std::string_view raw, bool afterCarriageReturn) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(raw.size()));
  bool previousWasCr = afterCarriageReturn;
  for (const char c : raw) {
    if (c == '\n' && previousWasCr) {
      previousWasCr = false;  // second half of "\r\n": already shown
      continue;
    }
    previousWasCr = c == '\r';
    shown.append(c == '\r' ? QChar(u'\n') : QChar::fromLatin1(c));
  }
  return shown;
}

std::string LogFromDisplay(const QString& shown) {
  const QByteArray bytes = shown.toLatin1();
  std::string raw;
  raw.reserve(static_cast<size_t>(bytes.size()) + static_cast<size_t>(bytes.count('\n')));
  for (const char c : bytes) {
    if (c == '\n') raw.push_back('\r');
    raw.push_back(c);
  }
  return raw;
}

}  // namespace tolvane
