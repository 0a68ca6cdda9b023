/*
 * Turns a serial device server's text into a line fit to show and an OpenProblem, found by
 * matching the start of that line against a table. Both IsKnownRefusal and RefusalResult classify
 * what FirstLine returns, so they judge the same cleaned and shortened text.
 */
#include "serial/network/RefusalText.h"

namespace tolvane::network {
namespace {

constexpr size_t kMaxLine = 120;

struct KnownRefusal {
  std::string_view start;
  OpenProblem problem;
};
// The port taken by another client, the device taken by another of the server's ports, the
// device missing or unusable.
constexpr KnownRefusal kKnownRefusals[] = {
    {"Port already in use", OpenProblem::InUse},
    {"Port's device already in use", OpenProblem::InUse},
    {"Device open failure", OpenProblem::NoDevice},
};

OpenProblem ProblemOf(std::string_view line) {
  for (const KnownRefusal& known : kKnownRefusals) {
    if (line.starts_with(known.start)) return known.problem;
  }
  return OpenProblem::Other;
}

}  // namespace

std::string FirstLine(std::string_view text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  std::string shown;
  for (char c : line.substr(0, kMaxLine)) shown.push_back(c >= ' ' && c <= '~' ? c : '?');
  return shown;
}

bool IsKnownRefusal(std::string_view text) {
  // The line feed must have come, or a refusal still arriving would be reported with half its
  // detail.
  return text.find('\n') != std::string_view::npos &&
         ProblemOf(FirstLine(text)) != OpenProblem::Other;
}

OpenResult RefusalResult(std::string_view text) {
  OpenResult result;
  result.detail = FirstLine(text);
  result.problem = ProblemOf(result.detail);
  return result;
}

}  // namespace tolvane::network
