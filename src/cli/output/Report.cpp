/*
 * Gives the commands their common ways to end a run and to shape text. Stop goes through Fail, so
 * status, verdict, error and document change together in both.
 */
#include "cli/output/Report.h"

#include "cli/platform/StopSignals.h"

namespace tolvane::cli {

std::string_view VerdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok:
      return "ok";
    case Verdict::Failed:
      return "failed";
    case Verdict::Differs:
      return "differs";
    case Verdict::Partial:
      return "partial";
    case Verdict::Error:
      return "error";
    case Verdict::Lost:
      return "lost";
    case Verdict::Skipped:
      return "skipped";
    case Verdict::Stopped:
      break;
  }
  return "stopped";
}

// A null document stays null; a command that wants the error in its JSON must set the document
// first.
void Report::Fail(Verdict why, int exitStatus, std::string message) {
  verdict = why;
  status = exitStatus;
  error = std::move(message);
  if (document.is_object()) document["error"] = error;
}

void Report::Stop() {
  Fail(Verdict::Stopped, StopExitStatus(),
       "stopped by " + StopSignalName() + "; the port is closed");
  if (document.is_object()) {
    document["result"] = "stopped";
    document["error"] = error;
  }
}

// Text longer than the width is returned whole, never cut, so it pushes later columns to the
// right.
std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::string Counted(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace tolvane::cli
