#pragma once

#include <string>
#include <vector>

#include "cli/output/Report.h"
#include "cli/platform/PortSurvey.h"

namespace tolvane::cli {

// `ports`: every COM number found with its device, adapter and whether it can be opened now,
// as a table or as JSON; `directoryProblem` says why the user's port directory, which is
// there, was not used (empty: it was, or there is none). Exit status 1 when none is found.
Report PortsReport(const std::vector<SurveyedPort>& ports, const std::string& directoryProblem);

}  // namespace tolvane::cli
