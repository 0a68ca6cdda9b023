/*
 * Turns arbitrary bytes into text that can be shown, in two ways. Both walk the input with
 * SequenceLength, copy a valid UTF-8 sequence whole and step over a bad byte singly, so decoding
 * picks up again at the next byte. Printable writes escapes that keep the byte's value, while
 * ValidUtf8 puts a replacement character in its place.
 */
#include "cli/text/Printable.h"

#include <cstdint>

namespace tolvane::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence starting at `at`, or 0 when none starts there
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF).
size_t SequenceLength(std::string_view bytes, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;  // the allowed range of the second byte
  uint8_t high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Only the second byte's range depends on the lead: after E0 a byte below A0 would be
    // overlong, after ED one above 9F would be a surrogate. F0 and F4 are narrowed likewise below,
    // against overlong forms and values past U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // This must come before the reads below, which would otherwise run past the end on a cut
  // sequence.
  if (at + length > bytes.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

std::string HexEscape(uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

std::string Printable(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    const size_t length = SequenceLength(bytes, at);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      text += HexEscape(byte);
      ++at;
    } else if (byte == '\\') {
      // Doubled so that a backslash in the input cannot be taken for the start of an escape.
      text += "\\\\";
      ++at;
    } else {
      text.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = SequenceLength(bytes, at);
    // A cut sequence such as E2 82 at the end gives two replacements, one for each byte.
    if (length == 0) {
      text += kReplacement;
      ++at;
    } else {
      text.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

}  // namespace tolvane::cli
