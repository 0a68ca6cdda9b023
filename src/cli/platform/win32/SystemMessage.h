#pragma once

#include <string>

namespace tolvane::cli::win32 {

// The system's one-line text for error `code` ("Access is denied"), or "error <code>".
std::string SystemMessage(unsigned long code);

}  // namespace tolvane::cli::win32
