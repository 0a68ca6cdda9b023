#include "cli/platform/ProgramConsole.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "cli/platform/win32/ConsoleCodePage.h"
#include "serial/win32/Utf16.h"

namespace tolvane::cli {

// The arguments main() gets are in the system's ANSI code page, which cannot hold every path
// or name: they are taken again from the command line as the system keeps it, in UTF-16.
ProgramConsole::ProgramConsole(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) arguments_.push_back(tolvane::win32::Utf8FromUtf16(wide[i]));
  } else {
    arguments_.assign(argv, argv + argc);
  }
  LocalFree(wide);
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
  win32::UseUtf8ConsoleOutput();
}

ProgramConsole::~ProgramConsole() {
  std::fflush(stdout);
  std::fflush(stderr);
  win32::RestoreConsoleOutput();
}

}  // namespace tolvane::cli
