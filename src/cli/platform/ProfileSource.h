#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The bytes a profile is read from, as the platform gives them: to the end, or `limit` + 1
// bytes when there are more, so that the caller can tell a file too large to be a profile.
namespace tolvane::cli {

// Standard input, a pipe or a file, read to its end.
std::optional<std::string> ReadStandardInputUpTo(size_t limit, std::string& error);

// The file at `path` when it is a regular file: a directory, a device or a named pipe there
// is refused ("<path> is not a regular file") without waiting on it.
std::optional<std::string> ReadRegularFileUpTo(const std::string& path, size_t limit,
                                               std::string& error);

}  // namespace tolvane::cli
