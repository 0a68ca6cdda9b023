#pragma once

#include <string>
#include <string_view>

#include "serial/SerialPort.h"

// What a serial device server says when it turns a client away: one line of text before it
// closes the connection ("Port already in use", "Port's device already in use", "Device open
// failure: ...").
namespace tolvane::network {

// The first line of `text`, without its line end, cut to a short length, every byte that is
// not printable ASCII shown as '?': fit for a message to the user.
std::string FirstLine(std::string_view text);
// True when `text` holds a whole line that is one of the known refusals.
bool IsKnownRefusal(std::string_view text);
// The failed open that the server's text describes.
OpenResult RefusalResult(std::string_view text);

}  // namespace tolvane::network
