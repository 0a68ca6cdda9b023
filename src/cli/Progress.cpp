#include "cli/Progress.h"

#include <cstdio>
#include <string>

#include "cli/CommandOutput.h"
#include "cli/Terminal.h"

namespace tolvane::cli {

// Commands run on several ports at once print nothing until all are done.
Progress::Progress() : enabled_(StandardErrorIsTerminal() && !OutputCaptured()) {}

Progress::~Progress() {
  Clear();
}

void Progress::Show(std::string_view text) {
  if (!enabled_) return;
  WriteText(stderr, LineEraser(shown_) + std::string(text));
  std::fflush(stderr);
  shown_ = text.size();
}

void Progress::Clear() {
  if (!enabled_ || shown_ == 0) return;
  WriteText(stderr, LineEraser(shown_));
  std::fflush(stderr);
  shown_ = 0;
}

}  // namespace tolvane::cli
