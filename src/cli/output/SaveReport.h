#pragma once

#include <string>

#include "cli/files/Profile.h"
#include "cli/output/Report.h"
#include "cli/session/ModuleReadout.h"

namespace tolvane::cli {

// Why a readout cannot be kept in a profile that apply takes; empty when it can.
std::string Unsaveable(const ModuleReadout& readout);

// What save reports: `profile` kept at `file` ("-": printed as the text itself), or, with
// `failure` set, why nothing was saved (`fileFailed`: the file could not be written).
struct SaveOutcome {
  std::string file;
  Profile profile;
  std::string failure;
  bool fileFailed = false;
};
Report SaveReport(const PortId& port, int baud, const SaveOutcome& outcome);

// The document save starts from: nothing saved yet.
nlohmann::ordered_json UnsavedDocument(const PortId& port, int baud);

}  // namespace tolvane::cli
