#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

// Files that may hold the encryption code. Neither function follows a link at the path nor
// keeps the access of a file that was there: the path gets a new file of `mode`, and a link
// there is replaced, its target left as it was. On Linux the mode is the file's (0600 for a
// code; the umask can only narrow it). On Windows a mode that gives others nothing makes a
// file whose security descriptor grants the current user alone, protected from what the
// directory would pass on; any other mode takes what the directory passes on.
namespace tolvane::cli {

inline constexpr mode_t kPrivateMode = 0600;
inline constexpr mode_t kSharedMode = 0644;

// Writes `text` to a new temporary file beside `path`, flushes it to the disk and moves it
// onto `path`, so a reader finds the old file or the whole new one, never a part. False with
// `error` ("cannot write <path>: <why>") set and no temporary file left on failure.
bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode,
                         std::string& error);

// A new, empty file at `path`, open for writing as a command goes: whatever was at the path is
// removed first. Nullptr with `error` set as above on failure.
std::FILE* CreateFreshFile(const std::string& path, mode_t mode, std::string& error);

}  // namespace tolvane::cli
