#pragma once

#include <string>

#include "cli/ModuleReadout.h"

namespace tolvane::cli {

// What `read` prints: one "name value" line per item, or one JSON object. The module's text is
// shown as Printable escapes it in the lines, and as valid UTF-8 in the JSON (invalid bytes
// replaced by U+FFFD).
std::string ReadoutText(const ModuleReadout& readout, int com, int baud);
std::string ReadoutJson(const ModuleReadout& readout, int com, int baud);

// A setting's status as the JSON documents name it: "known", "unknown" or "unsupported".
const char* StatusWord(SettingStatus status);

// The setting a read step asks for ("power"), for progress; empty for other states.
std::string StepName(int rxState);

}  // namespace tolvane::cli
