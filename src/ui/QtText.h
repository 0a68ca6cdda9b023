#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every conversion between the program's 8-bit texts and Qt's strings, one function per kind
// of text, so each kind keeps one encoding wherever it is shown.
namespace tolvane::qt_text {

// Texts that cross the control operations (the module's answers, the user's entries, the
// handlers' warnings and log): Latin-1, one character per byte, so every byte comes back as
// it went in.
inline QString FromBytes(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The way back for the texts above: Latin-1, each character below 256 becomes its byte.
inline std::string ToBytes(const QString& text) {
  return text.toLatin1().toStdString();
}

// The program's own fixed texts (template captions and items, font name, names, style
// sheets, version): UTF-8, the encoding the source files are written in.
inline QString FromProgramText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the system tells about a port (device path, USB descriptions): the local 8-bit
// encoding, the one the system names its files in.
inline QString FromSystemText(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tolvane::qt_text
