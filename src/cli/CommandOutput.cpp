/*
 * Sends text to the calling thread's innermost capture, or to the real stream when there is none.
 * Captures nest: each remembers the outer one and restores it when destroyed, so they must end in
 * reverse order.
 */
#include "cli/CommandOutput.h"

#include <cstdio>

#include "cli/Terminal.h"

namespace tolvane::cli {
namespace {

thread_local OutputCapture* capture = nullptr;

void Write(std::FILE* stream, std::string_view text) {
  WriteText(stream, text);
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
