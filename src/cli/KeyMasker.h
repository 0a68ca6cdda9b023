#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// Hides encryption codes in one direction of the wire, however the bytes are cut into pieces.
// A code is the text between double quotes (the key answer, ^GKEY:"482913") or after the key
// set command up to its line end (AT^SKEY=482913, sent or echoed back); a field also ends at a
// line end, so a stray quote hides no more than the rest of its line. Every digit of a field
// is masked as it passes, except an encryption-off code whose whole field is in one piece:
// that tells nothing, and a field begun in an earlier piece can no longer be judged whole.
class KeyMasker {
 public:
  // `piece` as it may be shown, digits of a code replaced by '*'. `endsMessage`: nothing
  // follows that belongs to it (a command is written whole and carries no line end).
  std::string Mask(std::string_view piece, bool endsMessage = false);

 private:
  // Closes the field that ends before `end` of `text`, masking its digits.
  void CloseField(std::string& text, size_t end);
  void Remember(char c);

  bool inField_ = false;
  size_t fieldStart_ = 0;  // in the current piece, when it began there
  bool fieldBegunHere_ = false;
  std::string recent_;  // the last bytes outside a field, to find a command cut in two
};

}  // namespace tolvane::cli
