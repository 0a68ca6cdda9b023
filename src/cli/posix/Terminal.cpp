/*
 * Answers whether standard error is a terminal, and supplies its line-erasing sequence.
 */
#include "cli/Terminal.h"

#include <unistd.h>

namespace tolvane::cli {

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

std::string LineEraser(size_t) {
  return "\r\033[K";
}

}  // namespace tolvane::cli
