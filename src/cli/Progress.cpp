#include "cli/Progress.h"

#include <cstdio>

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
  std::fputs(LineEraser(shown_).c_str(), stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  shown_ = text.size();
}

void Progress::Clear() {
  if (!enabled_ || shown_ == 0) return;
  std::fputs(LineEraser(shown_).c_str(), stderr);
  std::fflush(stderr);
  shown_ = 0;
}

}  // namespace tolvane::cli
