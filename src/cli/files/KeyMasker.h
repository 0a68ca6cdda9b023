#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::cli {

// The start of the command that sets a code ("AT^SKEY="), as the request table has it.
std::string_view KeySetCommand();

// Hides encryption codes in one direction of the wire, however the bytes are cut into pieces.
// A code is the text between double quotes (the key answer, ^GKEY:"482913") or after the key
// set command up to its line end (AT^SKEY=482913, sent or echoed back); a field also ends at a
// line end, so a stray quote hides no more than the rest of its line. Every digit of a field
// is masked as it passes, except an encryption-off code whose whole field is in one piece:
// that tells nothing, and a field begun in an earlier piece can no longer be judged whole.
// Besides: a code once known (sent or read) is masked wherever it appears, and in the answer
// to a key read or set every run of digits is, whatever its quoting, but for an off code.
class KeyMasker {
 public:
  // From now on `code` is masked wherever it appears.
  void Learn(std::string_view code);

  // `piece` as it may be shown, digits of a code replaced by '*'. `endsMessage`: nothing
  // follows that belongs to it (a command is written whole and carries no line end).
  // `keyExchange`: the piece answers a key read or set.
  std::string Mask(std::string_view piece, bool endsMessage = false, bool keyExchange = false);

 private:
  // Closes the field that ends before `end` of `text`, masking its digits.
  void CloseField(std::string& text, size_t end);
  void Remember(char c);
  // Masks the runs of digits the fields left that may be a code.
  void MaskDigitRuns(std::string& text, bool endsMessage, bool keyExchange);
  bool Known(std::string_view digits) const;
  bool StartsKnown(std::string_view digits) const;

  bool inField_ = false;
  size_t fieldStart_ = 0;  // in the current piece, when it began there
  bool fieldBegunHere_ = false;
  std::string recent_;  // the last bytes outside a field, to find a command cut in two
  std::vector<std::string> known_;
  std::string openRun_;  // the digits that ended the last piece, when the run may go on
};

}  // namespace tolvane::cli
