#pragma once

#include <string>

#include "serial/win32/KnownComPorts.h"

namespace tolvane::win32 {

// What a failed exclusive open of a COM port means, from its error code:
// - ERROR_SHARING_VIOLATION: another handle has it (Wine answers so for a held port backed
//   by a file; it never refuses a second open of a serial device).
// - ERROR_ACCESS_DENIED: Windows' serial drivers answer a second open of a port so, the same
//   code its security check gives a user without read and write rights. The two differ in
//   an open that asks for no access at all, which the system allows for attributes even
//   where reading would be refused, but which a held port's driver refuses like any other
//   open: `opensWithoutAccess` says whether such an open succeeded. If it did, the port
//   is free and this user is refused (AccessDenied); if not, it is held (InUse). Neither
//   way says who holds it. This follows the system's documented rules and is tested under
//   Wine only, which answers neither way; a driver that let a no-access open through while
//   held would make its held port read AccessDenied, with ERROR_ACCESS_DENIED in `error`.
// - ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND: no device by that name (Absent).
// - anything else: Fails, with the code for the caller to show.
ComOpenResult ClassifyComOpenError(unsigned long error, bool opensWithoutAccess);

// The same for an exclusive open of `name` that just failed with `error`, trying the open
// without access where the error needs it.
ComOpenResult ClassifyFailedOpen(const std::string& name, unsigned long error);

}  // namespace tolvane::win32
