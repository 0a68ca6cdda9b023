/*
 * Masks each piece in two passes: Mask follows the fields and stars their digits, then
 * MaskDigitRuns judges the runs of digits still showing. An open field, the last bytes and an
 * unfinished run are carried from call to call, so one masker must get the pieces of one direction
 * in order.
 */
#include "cli/files/KeyMasker.h"

#include <algorithm>

#include "model/ParamTables.h"
#include "protocol/RequestTable.h"

namespace tolvane::cli {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsOffCode(std::string_view field) {
  return field == kEncryptionOffStandard || field == kEncryptionOffCompact;
}

}  // namespace

std::string_view KeySetCommand() {
  return RequestFor(OP_SET_KEY)->command;
}

void KeyMasker::Learn(std::string_view code) {
  // An off code is not learned, or it would be starred wherever its digits appear.
  if (code.empty() || IsOffCode(code) || Known(code)) return;
  known_.emplace_back(code);
}

std::string KeyMasker::Mask(std::string_view piece, bool endsMessage, bool keyExchange) {
  std::string text(piece);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inField_) {
      // The closing quote is consumed here; further down it would open a new field.
      if (c == '"' || c == '\r' || c == '\n') CloseField(text, i);
      continue;
    }
    Remember(c);
    // Remember keeps no more bytes than the command has, so equality means the command ends at
    // this character. In AT^SKEY=482913 it matches at index 7, and the field starts at 8.
    const bool commandDone = recent_ == KeySetCommand();
    if (c == '"' || commandDone) {
      inField_ = true;
      fieldBegunHere_ = true;
      fieldStart_ = i + 1;
      recent_.clear();
    }
  }
  if (inField_ && endsMessage) CloseField(text, text.size());
  // Otherwise the end of one message and the start of the next could together pass for the
  // command.
  if (endsMessage) recent_.clear();
  if (inField_) {
    // The field goes on in the next piece: what is here is masked now, off code or not.
    const size_t start = fieldBegunHere_ ? fieldStart_ : 0;
    for (size_t k = start; k < text.size(); ++k) {
      if (IsDigit(text[k])) text[k] = '*';
    }
    fieldBegunHere_ = false;
  }
  MaskDigitRuns(text, endsMessage, keyExchange);
  return text;
}

void KeyMasker::MaskDigitRuns(std::string& text, bool endsMessage, bool keyExchange) {
  std::string open;
  for (size_t start = 0; start < text.size();) {
    if (!IsDigit(text[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // Only a run at the very start can continue the last piece's.
    const bool continues = start == 0 && !openRun_.empty();
    const bool goesOn = end == text.size() && !endsMessage;
    const std::string run =
        (continues ? openRun_ : std::string()) + text.substr(start, end - start);
    // A run cut at either end of the piece cannot be judged whole.
    const bool whole = !continues && !goesOn;
    // With 482913 known, "48" ending a piece is starred as a possible start; "2913" opening the
    // next joins it to 482913 and is starred too.
    const bool masked =
        keyExchange ? !(whole && IsOffCode(run)) : Known(run) || (goesOn && StartsKnown(run));
    if (masked)
      std::fill(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end),
                '*');
    // `run` was copied before the stars went in, so the real digits are carried over.
    if (goesOn) open = run;
    start = end;
  }
  openRun_ = open;
}

bool KeyMasker::Known(std::string_view digits) const {
  return std::find(known_.begin(), known_.end(), digits) != known_.end();
}

bool KeyMasker::StartsKnown(std::string_view digits) const {
  return std::any_of(known_.begin(), known_.end(),
                     [&](const std::string& code) { return code.starts_with(digits); });
}

void KeyMasker::CloseField(std::string& text, size_t end) {
  const size_t start = fieldBegunHere_ ? fieldStart_ : 0;
  // A field begun earlier is never shown: its first part is no longer at hand to compare.
  const bool shown =
      fieldBegunHere_ && IsOffCode(std::string_view(text).substr(start, end - start));
  if (!shown) {
    for (size_t k = start; k < end; ++k) {
      if (IsDigit(text[k])) text[k] = '*';
    }
  }
  inField_ = false;
  fieldBegunHere_ = false;
}

void KeyMasker::Remember(char c) {
  recent_ += c;
  const size_t keep = KeySetCommand().size();
  if (recent_.size() > keep) recent_.erase(0, recent_.size() - keep);
}

}  // namespace tolvane::cli
