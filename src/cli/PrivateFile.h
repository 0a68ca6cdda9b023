#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Files that may hold the encryption code. Neither function follows a symbolic link at the
// path nor keeps the mode of a file that was there: the path gets a new file of `mode` (0600
// for a code; the umask can only narrow it), and a link there is replaced, its target left as
// it was.
namespace tolvane::cli {

inline constexpr mode_t kPrivateMode = 0600;
inline constexpr mode_t kSharedMode = 0644;

// Writes `text` to a new temporary file beside `path`, flushes it to the disk and renames it
// onto `path`, so a reader finds the old file or the whole new one, never a part. False with
// `error` set (and no temporary file left) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view text, mode_t mode,
                         std::string& error);

// A new, empty file at `path` to be written as a command goes: whatever was at the path is
// removed first. Its descriptor, or -1 with `error` set.
int CreateFreshFile(const std::string& path, mode_t mode, std::string& error);

}  // namespace tolvane::cli
