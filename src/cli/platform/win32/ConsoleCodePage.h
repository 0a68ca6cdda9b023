#pragma once

// Console output in UTF-8 while the program runs, so that text in other scripts than the
// console's code page is not garbled; the code page the console had is given back at the end,
// also when a second stop ends the program at once.
namespace tolvane::cli::win32 {

void UseUtf8ConsoleOutput();
void RestoreConsoleOutput();

}  // namespace tolvane::cli::win32
