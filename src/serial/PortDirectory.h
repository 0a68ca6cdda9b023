#pragma once

#include <string>

namespace tolvane {

// The per-user port directory may send a COM number to any device, so it is only honoured when
// no one but the user could have put links there: a real directory (not a symlink) that belongs
// to the effective user and that neither group nor others may write to.
bool IsTrustedPortDirectory(const std::string& path);

}  // namespace tolvane
