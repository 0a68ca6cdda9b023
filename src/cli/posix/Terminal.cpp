#include "cli/Terminal.h"

#include <unistd.h>

namespace tolvane::cli {

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

std::string LineEraser(size_t) {
  return "\r\033[K";
}

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace tolvane::cli
