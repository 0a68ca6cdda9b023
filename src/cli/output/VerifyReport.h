#pragma once

#include "cli/files/Profile.h"
#include "cli/output/Report.h"
#include "cli/session/ModuleReadout.h"

namespace tolvane::cli {

// `verify`: whether the module `read` found has the settings of `profile`, and each that
// differs with the module's and the profile's value. Exit status 0 when they match, 1 when
// they differ or the module could not be read.
Report VerifyReport(const PortReadout& read, const PortId& port, int baud, const Profile& profile,
                    bool withKey);

}  // namespace tolvane::cli
