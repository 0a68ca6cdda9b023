#pragma once

#include <cstddef>

#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

namespace tolvane::bench {

// The real dialog, shown offscreen with no port open, its log window showing a log of about a
// chosen size made of the lines a Read logs; for timing the refresh after one more line.
class LogRig {
 public:
  explicit LogRig(size_t logBytes);

  // What the worker does: append one result line, which requests a refresh.
  void AppendLine();
  // The dialog handles that request, then repaints what changed.
  void Refresh();

  // For comparison, the rule that pushes the whole log at every refresh: append one line
  // without a refresh request, then set the window's whole text and scroll to its end.
  void AppendLineQuietly();
  void RefreshWholeText();

  size_t logBytes() const;

 private:
  std::string_view NextLine();

  testing::TestPorts ports_;
  LinkContext ctx_;
  CAssistantDlg dialog_;
  size_t nextLine_ = 0;
};

}  // namespace tolvane::bench
