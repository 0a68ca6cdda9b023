#include "cli/Progress.h"

#include "cli/CommandOutput.h"

#include <unistd.h>

#include <cstdio>

namespace tolvane::cli {

// Commands run on several ports at once print nothing until all are done.
Progress::Progress() : enabled_(::isatty(STDERR_FILENO) == 1 && !OutputCaptured()) {}

Progress::~Progress() {
  Clear();
}

void Progress::Show(std::string_view text) {
  if (!enabled_) return;
  std::fprintf(stderr, "\r\033[K%.*s", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  shown_ = true;
}

void Progress::Clear() {
  if (!enabled_ || !shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace tolvane::cli
