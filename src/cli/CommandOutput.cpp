#include "cli/CommandOutput.h"

#include <cstdio>

namespace tolvane::cli {
namespace {

thread_local OutputCapture* capture = nullptr;

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

OutputCapture::OutputCapture() : outer_(capture) {
  capture = this;
}

OutputCapture::~OutputCapture() {
  capture = outer_;
}

void PrintOut(std::string_view text) {
  if (capture != nullptr) {
    capture->out_.append(text);
    return;
  }
  Write(stdout, text);
}

void PrintErr(std::string_view text) {
  if (capture != nullptr) {
    capture->err_.append(text);
    return;
  }
  Write(stderr, text);
}

bool OutputCaptured() {
  return capture != nullptr;
}

}  // namespace tolvane::cli
