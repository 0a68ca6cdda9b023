/*
 * Builds the temporary names that stand beside an output path and reads the process number back
 * out of one; Leaf and Owner share the prefix from Start, so the form must change in both
 * together.
 */
#include "cli/platform/TemporaryNames.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kTemporaryMark = ".tolvane-";
constexpr std::string_view kTemporaryEnd = ".tmp";
// More digits than any process number has.
constexpr size_t kMaxPidDigits = 9;

}  // namespace

std::string TemporaryNames::Start(const std::string& path) const {
  const size_t separator = path.find_last_of(separators_);
  // Built by appending: GCC 12 at -O3 misreads `"." + string` as an overlapping copy
  // (-Wrestrict, GCC bug 105329).
  std::string start(1, '.');
  start += separator == std::string::npos ? path : path.substr(separator + 1);
  start += kTemporaryMark;
  return start;
}

std::string TemporaryNames::Leaf(const std::string& path, unsigned long pid) const {
  return Start(path) + std::to_string(pid) + std::string(kTemporaryEnd);
}

unsigned long TemporaryNames::Owner(std::string_view leaf, const std::string& path) const {
  const std::string start = Start(path);
  if (!leaf.starts_with(start) || !leaf.ends_with(kTemporaryEnd)) return 0;
  // The prefix ends in '-' and the ending holds none, so the two cannot overlap and the length
  // cannot wrap: beside "a.json", ".a.json.tolvane-4711.tmp" leaves "4711".
  const std::string_view digits =
      leaf.substr(start.size(), leaf.size() - start.size() - kTemporaryEnd.size());
  // Nine digits give at most 999999999, so the sum below fits even a 32-bit unsigned long.
  if (digits.empty() || digits.size() > kMaxPidDigits) return 0;
  unsigned long pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + static_cast<unsigned long>(c - '0');
  }
  return pid;
}

}  // namespace tolvane::cli
