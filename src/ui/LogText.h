#pragma once

#include <QString>
#include <string>
#include <string_view>

// The log keeps "\r\n" line ends as bytes; the log window shows one line break for each.
// Text is 8-bit, so every byte maps to one character and back.
namespace tolvane {

// `raw` as the window shows it. `afterCarriageReturn` tells that the text shown before `raw`
// ended with a lone "\r", so a "\n" at the start of `raw` completes that line end.
QString LogToDisplay(std::string_view raw, bool afterCarriageReturn = false);

// The window's text in the log's form: every line break becomes "\r\n".
std::string LogFromDisplay(const QString& shown);

}  // namespace tolvane
