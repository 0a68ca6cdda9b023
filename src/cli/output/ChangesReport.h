#pragma once

#include <string_view>

#include "cli/output/Report.h"
#include "cli/session/SettingWriter.h"

namespace tolvane::cli {

// What set and apply report of a write on COM `com` at `baud`: each setting, in the order
// they were sent, as changed, unchanged, unconfirmed, failed or not sent, in text and as
// JSON; the encryption code masked unless `withKey`.
Report ChangesReport(std::string_view command, const PortId& port, int baud, const WriteResult& result,
                     bool withKey);

}  // namespace tolvane::cli
