#include "serial/network/RefusalText.h"

namespace tolvane::network {
namespace {

constexpr size_t kMaxLine = 120;

OpenProblem ProblemOf(std::string_view line) {
  if (line.starts_with("Port already in use")) return OpenProblem::InUse;
  if (line.starts_with("Device open failure")) return OpenProblem::NoDevice;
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
