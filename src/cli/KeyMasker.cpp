/*
 * Mask walks a piece byte by byte and carries its state into the next call, so one object must see
 * one direction's pieces in order. Outside a field it looks for a quote or the end of the key
 * command. Inside one, digits wait until the field closes or the piece runs out, because only a
 * complete field can be compared with the off codes.
 */
#include "cli/KeyMasker.h"

#include "model/ParamTables.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kKeyCommand = "AT^SKEY=";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsOffCode(std::string_view field) {
  return field == kEncryptionOffStandard || field == kEncryptionOffCompact;
}

}  // namespace

std::string KeyMasker::Mask(std::string_view piece, bool endsMessage) {
  std::string text(piece);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inField_) {
      if (c == '"' || c == '\r' || c == '\n') CloseField(text, i);
      continue;
    }
    Remember(c);
    // recent_ outlives the call, so "AT^SK" in one piece and "EY=" in the next still open a field.
    const bool commandDone = recent_.size() == kKeyCommand.size() && recent_ == kKeyCommand;
    if (c == '"' || commandDone) {
      inField_ = true;
      fieldBegunHere_ = true;
      fieldStart_ = i + 1;
      recent_.clear();
    }
  }
  if (inField_ && endsMessage) CloseField(text, text.size());
  if (endsMessage) recent_.clear();
  if (inField_) {
    // The field goes on in the next piece: what is here is masked now, off code or not.
    const size_t start = fieldBegunHere_ ? fieldStart_ : 0;
    for (size_t k = start; k < text.size(); ++k) {
      if (IsDigit(text[k])) text[k] = '*';
    }
    // In the next piece the field starts at index 0, since fieldStart_ counts within this piece
    // only.
    fieldBegunHere_ = false;
  }
  return text;
}

void KeyMasker::CloseField(std::string& text, size_t end) {
  const size_t start = fieldBegunHere_ ? fieldStart_ : 0;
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
  if (recent_.size() > kKeyCommand.size()) recent_.erase(0, recent_.size() - kKeyCommand.size());
}

}  // namespace tolvane::cli
