#pragma once

#include <string>

#include "serial/win32/Win32SerialPort.h"

// How this layer names and opens COM numbers; shared by the dialog's list, the open and the
// command line's probe, so that all three see a port the same way.
namespace tolvane::win32 {

// "\\?\COM<n>" for probing, "\\.\COM<n>" for opening; both take numbers above 9.
std::string ComProbeName(int number);
std::string ComOpenName(int number);

// Read and write, no sharing: a port someone holds does not open.
HANDLE OpenComExclusive(const std::string& name);

}  // namespace tolvane::win32
