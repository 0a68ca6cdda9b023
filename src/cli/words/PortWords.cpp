#include "cli/words/PortWords.h"

#include <algorithm>
#include <cctype>

#include "serial/SerialPort.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kComPlaceholder = "{com}";

bool StartsWithCom(const std::string& text) {
  return text.size() >= 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'c' &&
         std::tolower(static_cast<unsigned char>(text[1])) == 'o' &&
         std::tolower(static_cast<unsigned char>(text[2])) == 'm';
}

}  // namespace

std::string ComName(int com) {
  return "com" + std::to_string(com);
}

int ParseComNumber(const std::string& text) {
  size_t at = 0;
  if (StartsWithCom(text)) {
    at = 3;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  if (at >= text.size() || text.size() - at > 4) return 0;
  int number = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number >= 1 && number <= kMaxComNumber ? number : 0;
}

bool SeveralPorts(const std::vector<std::string>& portWords) {
  return portWords.size() > 1 ||
         std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
}

bool CheckPortWords(const std::vector<std::string>& portWords, std::string& error) {
  const bool all = std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
  if (all && portWords.size() > 1) {
    error = "--port all names every port; give it alone";
    return false;
  }
  std::vector<int> coms;
  for (const std::string& word : portWords) {
    const int com = ParseComNumber(word);
    if (std::find(coms.begin(), coms.end(), com) != coms.end()) {
      error = ComName(com) + " is given twice";
      return false;
    }
    coms.push_back(com);
  }
  return true;
}

std::string ForPort(std::string pattern, int com) {
  const std::string name = ComName(com);
  for (size_t at = pattern.find(kComPlaceholder); at != std::string::npos;
       at = pattern.find(kComPlaceholder, at + name.size())) {
    pattern.replace(at, kComPlaceholder.size(), name);
  }
  return pattern;
}

bool NamesEachPort(const std::string& pattern) {
  return pattern.find(kComPlaceholder) != std::string::npos;
}

}  // namespace tolvane::cli
