#pragma once

#include "cli/output/Report.h"
#include "cli/session/ModuleReadout.h"

namespace tolvane::cli {

// What `command` reports of a read that did not come to a readout, whatever the command: the
// port did not open (a port error, no document), a stop signal came, the line was lost, or
// the module did not answer (`changes`: the command would have changed settings). Nothing
// when the read came to a readout. `document` is the command's own, the result added.
std::optional<Report> UnreadReport(std::string_view command, const PortReadout& read, const PortId& port,
                                   int baud, bool changes, nlohmann::ordered_json document);

// What `read` prints: one "name value" line per item, or one JSON document. The module's text
// is shown as Printable escapes it in the lines, and as valid UTF-8 in the JSON (invalid
// bytes replaced by U+FFFD). The encryption code is masked unless `withKey`.
Report ReadReport(const PortReadout& read, const PortId& port, int baud, bool withKey);

// A setting's status as the JSON documents name it: "known", "unknown" or "unsupported".
const char* StatusWord(SettingStatus status);

}  // namespace tolvane::cli
