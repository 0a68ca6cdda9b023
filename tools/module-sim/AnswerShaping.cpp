/*
 * Builds the damaged or unusual forms of an answer as pure functions over bytes: nothing here
 * keeps state or writes to a line. Some functions wrap or rewrite a finished answer, others make
 * one up from the command text, and the last two decide where an answer is divided so that a
 * caller can send the parts separately.
 */
#include "module-sim/AnswerShaping.h"

#include <algorithm>

namespace tolvane {

namespace {

// The length is passed explicitly and has to match the number of bytes in the literal, because
// JunkBytes indexes it modulo kJunkPeriod.
constexpr std::string_view kJunkPattern{"\xFF~#\x80*\xFE%\x7F", kJunkPeriod};
constexpr size_t kJunkAroundAnswer = 5;
constexpr size_t kNulAroundAnswer = 3;

bool PutsBefore(Around where) { return where == Around::Before || where == Around::Both; }
bool PutsAfter(Around where) { return where == Around::After || where == Around::Both; }

// Keeps the readable name of a command and drops what could look like a value.
std::string CommandName(std::string_view command) {
  if (command.starts_with("AT")) command.remove_prefix(2);
  // Without an '=' find returns npos and substr keeps the whole command. "AT^SKEY=482913" becomes
  // "^SKEY", so the value does not reach the garbled answer.
  command = command.substr(0, command.find('='));
  std::string name;
  for (char c : command) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter || c == '^' || c == '+') name.push_back(c);
  }
  return name;
}

}  // namespace

std::string JunkBytes(size_t count, size_t offset) {
  std::string junk;
  junk.reserve(count);
  for (size_t i = 0; i < count; ++i) junk.push_back(kJunkPattern[(offset + i) % kJunkPeriod]);
  return junk;
}

// Junk lies outermost and the NUL bytes sit directly against the answer. The trailing junk starts
// at offset 5, where the leading five bytes stopped, so its pattern positions are 5, 6, 7, 0 and
// 1.
std::string Surround(std::string_view answer, const SimFaults& faults) {
  std::string text;
  if (PutsBefore(faults.junk)) text += JunkBytes(kJunkAroundAnswer);
  if (PutsBefore(faults.nul)) text.append(kNulAroundAnswer, '\0');
  text += answer;
  if (PutsAfter(faults.nul)) text.append(kNulAroundAnswer, '\0');
  if (PutsAfter(faults.junk)) text += JunkBytes(kJunkAroundAnswer, kJunkAroundAnswer);
  return text;
}

std::string GarbledAnswer(std::string_view command) {
  return "\r\n" + CommandName(command) + ":?\r\n";
}

std::string RefusalQuoting(std::string_view command) {
  const size_t equals = command.find('=');
  const std::string_view value =
      equals == std::string_view::npos ? command : command.substr(equals + 1);
  return "\r\nERROR: " + std::string(value) + " not accepted\r\n";
}

std::string Unquoted(std::string_view answer) {
  std::string bare;
  for (const char c : answer) {
    if (c != '"') bare += c;
  }
  return bare;
}

std::string WithVersionText(std::string_view answer, std::string_view text) {
  constexpr std::string_view kHead = "\r\n^GVER:";
  // The search starts behind the head, since the answer's own opening line break would match
  // otherwise. Everything from the found line break on, the closing OK included, is kept.
  const size_t end = answer.find("\r\n", kHead.size());
  if (!answer.starts_with(kHead) || end == std::string_view::npos) return std::string(answer);
  std::string changed(answer.substr(0, kHead.size()));
  changed.append(text).append(answer.substr(end));
  return changed;
}

size_t SplitPoint(std::string_view answer, Cut cut) {
  switch (cut) {
    case Cut::Middle:
      return answer.size() / 2;
    case Cut::AfterFirstLine: {
      // The line breaks an answer opens with begin no line: the cut follows the first line
      // that holds text, and its line break.
      const size_t text = answer.find_first_not_of("\r\n");
      // For "\r\n^GPWR:2\r\nOK\r\n" the text starts at 2 and its '\n' is at 10, so the cut is at
      // 11. An answer made up of line breaks alone has no text and is not cut.
      const size_t lineEnd = text == std::string_view::npos ? text : answer.find('\n', text);
      return lineEnd == std::string_view::npos ? answer.size() : lineEnd + 1;
    }
    case Cut::None:
      break;
  }
  return answer.size();
}

std::vector<std::string> Chunks(std::string_view bytes, int count) {
  // There are at most as many pieces as bytes, so no piece is empty unless the input is; empty
  // input still gives one empty piece.
  const size_t pieces = std::clamp<size_t>(count < 2 ? 1 : static_cast<size_t>(count), 1,
                                           std::max<size_t>(bytes.size(), 1));
  std::vector<std::string> chunks;
  size_t begin = 0;
  for (size_t i = 1; i <= pieces; ++i) {
    // Computing each end from the total spreads the remainder: 10 bytes in 3 pieces end at 3, 6
    // and 10, and the last end is exactly the size.
    const size_t end = bytes.size() * i / pieces;
    chunks.emplace_back(bytes.substr(begin, end - begin));
    begin = end;
  }
  return chunks;
}

}  // namespace tolvane
