/*
 * Keeps one status line on standard error: Show erases the old text before writing the new, shown_
 * carries its length to the next erase, and the destructor clears what is left.
 */
#include "cli/output/Progress.h"

#include <cstdio>
#include <string>

#include "cli/platform/Terminal.h"

namespace tolvane::cli {

Progress::Progress(bool wanted) : enabled_(wanted && StandardErrorIsTerminal()) {}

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
