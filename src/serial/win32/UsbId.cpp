/*
 * Finds the vendor and product fields in a hardware id by their keys, wherever they stand, and
 * joins them with a colon. Matching ignores case and digits come out in lower case, so ids that
 * differ only in case give the same text.
 */
#include "serial/win32/UsbId.h"

#include <optional>

namespace tolvane::win32 {

namespace {

constexpr size_t kHexDigits = 4;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHex(char c) {
  const char lower = Lower(c);
  return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f');
}

// Where `key` ("VID_") starts in `id`, ignoring case.
size_t FindKey(std::string_view id, std::string_view key) {
  // Adding on the left keeps the bound right when `id` is shorter than `key`; the unsigned
  // id.size() - key.size() would wrap around.
  for (size_t at = 0; at + key.size() <= id.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < key.size() && same; ++i) same = Lower(id[at + i]) == Lower(key[i]);
    if (same) return at;
  }
  return std::string_view::npos;
}

// The four hex digits after `key`, in lower case; none when there are fewer or more.
std::optional<std::string> FieldAfter(std::string_view id, std::string_view key) {
  const size_t at = FindKey(id, key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = id.substr(at + key.size());
  if (rest.size() < kHexDigits) return std::nullopt;
  std::string digits;
  for (size_t i = 0; i < kHexDigits; ++i) {
    if (!IsHex(rest[i])) return std::nullopt;
    digits += Lower(rest[i]);
  }
  // A fifth hex digit rejects the field: "VID_04031" gives none, not "0403". The end of the id or
  // another character, such as '&', ends it properly.
  if (rest.size() > kHexDigits && IsHex(rest[kHexDigits])) return std::nullopt;
  return digits;
}

}  // namespace

std::string UsbIdFromHardwareId(std::string_view hardwareId) {
  const std::optional<std::string> vendor = FieldAfter(hardwareId, "VID_");
  const std::optional<std::string> product = FieldAfter(hardwareId, "PID_");
  if (!vendor || !product) return {};
  return *vendor + ":" + *product;
}

}  // namespace tolvane::win32
