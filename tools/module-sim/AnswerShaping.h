#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "module-sim/SimFaults.h"

// How the answer faults reshape the bytes of an answer.
namespace tolvane {

inline constexpr std::string_view kBootingAnswer = "\r\nBooting\r\n";
// What a module says to a command it will not carry out.
inline constexpr std::string_view kRefusedAnswer = "\r\nERROR\r\n";

// Line noise: bytes that form no token any reader of the assistant looks for (no digit, no
// letter, no '"', ',', ':' or '.', no NUL). `offset` is the position in an endless run of
// them, so that a run written in pieces continues seamlessly.
std::string JunkBytes(size_t count, size_t offset = 0);
inline constexpr size_t kJunkPeriod = 8;

// The answer with junk and NUL bytes put around it as `faults` ask.
std::string Surround(std::string_view answer, const SimFaults& faults);

// An answer to `command` that names it but carries none of the tokens the assistant reads,
// such as "\r\n^GPWR:?\r\n".
std::string GarbledAnswer(std::string_view command);

// A refusal that quotes the value the command carried: "\r\nERROR: 482913 not accepted\r\n"
// for "AT^SKEY=482913".
std::string RefusalQuoting(std::string_view command);

// `answer` without its double quotes (a key answer naming its code bare: ^GKEY:482913).
std::string Unquoted(std::string_view answer);

// The version answer `answer` ("\r\n^GVER:...\r\nOK\r\n") carrying `text` as its version;
// any other answer as it is.
std::string WithVersionText(std::string_view answer, std::string_view text);

// Where an answer is cut in two for the split fault: in the middle, so that neither half
// carries a whole token of a short answer, or right after the line break that ends its first
// line of text ("\r\n^GPWR:2\r\n" | "OK\r\n"). The answer's size when there is nothing to cut
// (an answer of one line).
size_t SplitPoint(std::string_view answer, Cut cut);

// `bytes` in `count` pieces of near-equal size, in order (one piece when `count` is below 2).
std::vector<std::string> Chunks(std::string_view bytes, int count);

}  // namespace tolvane
