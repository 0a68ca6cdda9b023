/*
 * Suggests the word a mistyped one was probably meant to be. NearestWord measures each candidate
 * with EditsBetween, which fills a table of edit counts for all pairs of prefixes, and keeps the
 * closest.
 */
#include "cli/text/NearestWord.h"

#include <algorithm>
#include <cctype>

namespace tolvane::cli {
namespace {

constexpr size_t kMostEdits = 2;

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits from `a` to `b`: a letter inserted, deleted or replaced, or two neighbours swapped.
size_t EditsBetween(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      const bool swapped = i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                           Lower(a[i - 2]) == Lower(b[j - 1]);
      // The table must reach two rows and columns back here: "ab" to "ba" costs d[0][0] + 1 = 1,
      // where two replacements would cost 2.
      if (swapped) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestWord(std::string_view typed, const std::vector<std::string>& words) {
  std::string nearest;
  // The bound is exclusive: a one-letter word gets 1, so only a match differing in case passes,
  // and an empty one gets 0, so nothing does. On a tie the earlier word stays.
  size_t fewest = std::min(kMostEdits + 1, typed.size());
  for (const std::string& word : words) {
    const size_t edits = EditsBetween(typed, word);
    if (edits < fewest) {
      fewest = edits;
      nearest = word;
    }
  }
  return nearest;
}

}  // namespace tolvane::cli
