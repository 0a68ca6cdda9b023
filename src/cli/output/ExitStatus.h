#pragma once

namespace tolvane::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitModule = 1;   // the module refused or stayed silent; nothing changed
inline constexpr int kExitUsage = 2;    // the command line, a file or the port is at fault
inline constexpr int kExitPartial = 3;  // something is, or may be, in force, but not everything
// A stop signal ends a command with 128 plus the signal's number (StopSignals.h).

}  // namespace tolvane::cli
