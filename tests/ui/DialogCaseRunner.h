#pragma once

#include "DialogCases.h"
#include "UiTestSupport.h"

namespace tolvane {
class CAssistantDlg;
}

// The shared dialog cases (tests/cases) on the real Qt dialog against the module simulator.
namespace tolvane::testing {

// Runs `c` on a fresh dialog opened on its module; Qt Test failures tell what differed.
void RunDialogCase(const cases::DialogCase& c);

// The one box caught shows `text` under `caption`, as a modal warning owned by `dialog`.
void ExpectWarning(const WarningCatcher& catcher, CAssistantDlg& dialog, std::string_view text,
                   std::string_view caption);

}  // namespace tolvane::testing
