#include "cli/TraceLog.h"

#include <cstdio>

#include "cli/PrivateFile.h"
#include "cli/Quoted.h"

namespace tolvane::cli {

TraceLog::~TraceLog() {
  if (file_ != nullptr) std::fclose(file_);
}

// A trace is made at its own path from the start rather than in a temporary file renamed at
// the end: it is read while the command runs (tail -f) and is most wanted after the program
// was killed or crashed, when no rename would happen. Made anew all the same, so a link at the
// path is removed rather than followed and a code is never written into a file others can read.
bool TraceLog::Open(const std::string& path, bool showKey, std::string& error) {
  file_ = CreateFreshFile(path, showKey ? kPrivateMode : kSharedMode, error);
  if (file_ == nullptr) {
    // "cannot write <path>: <why>", said of the trace file.
    error.insert(std::string_view("cannot write ").size(), "the trace file ");
    return false;
  }
  showKey_ = showKey;
  start_ = std::chrono::steady_clock::now();
  return true;
}

void TraceLog::Sent(std::string_view bytes) {
  if (!active()) return;
  // The engine writes each command whole, in one call.
  const std::string shown = showKey_ ? std::string(bytes) : KeyMasker().Mask(bytes, true);
  Line("sent", Quoted(EscapeBytes(shown)));
}

void TraceLog::Received(std::string_view bytes) {
  if (!active()) return;
  const std::string shown = showKey_ ? std::string(bytes) : receivedMasker_.Mask(bytes);
  Line("received", Quoted(EscapeBytes(shown)));
}

void TraceLog::StateChange(RxState from, RxState to, bool readAll) {
  if (!active()) return;
  Line("state", std::string(RxStateName(from)) + " -> " + std::string(RxStateName(to)) +
                    (readAll ? " (read-all chain)" : ""));
}

void TraceLog::Log(std::string_view line) {
  if (!active()) return;
  Line("log", Quoted(EscapeBytes(line)));
}

void TraceLog::Note(std::string_view text) {
  if (!active()) return;
  Line("note", text);
}

void TraceLog::Line(std::string_view kind, std::string_view body) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_);
  std::fprintf(file_, "%8lld ms  %-8.*s %.*s\n", static_cast<long long>(elapsed.count()),
               static_cast<int>(kind.size()), kind.data(), static_cast<int>(body.size()),
               body.data());
  // A trace is most wanted when something went wrong: keep it whole at every line.
  std::fflush(file_);
}

std::string EscapeBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      default:
        break;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string_view RxStateName(RxState state) {
  switch (state) {
    case RX_AWAIT_CONFIG:
      return "RX_AWAIT_CONFIG";
    case RX_AWAIT_EXIT:
      return "RX_AWAIT_EXIT";
    case RX_SET_POWER:
      return "RX_SET_POWER";
    case RX_SET_BAND:
      return "RX_SET_BAND";
    case RX_SET_UART_BAUD:
      return "RX_SET_UART_BAUD";
    case RX_SET_KEY:
      return "RX_SET_KEY";
    case RX_SET_BANDWIDTH:
      return "RX_SET_BANDWIDTH";
    case RX_SET_HOPPING:
      return "RX_SET_HOPPING";
    case RX_SET_WORK_MODE:
      return "RX_SET_WORK_MODE";
    case RX_GET_POWER:
      return "RX_GET_POWER";
    case RX_GET_BAND:
      return "RX_GET_BAND";
    case RX_GET_UART_BAUD:
      return "RX_GET_UART_BAUD";
    case RX_GET_BANDWIDTH:
      return "RX_GET_BANDWIDTH";
    case RX_GET_KEY:
      return "RX_GET_KEY";
    case RX_GET_HOPPING:
      return "RX_GET_HOPPING";
    case RX_GET_WORK_MODE:
      return "RX_GET_WORK_MODE";
    case RX_GET_VERSION:
      return "RX_GET_VERSION";
    case RX_IDLE:
      return "RX_IDLE";
  }
  return "RX_?";
}

}  // namespace tolvane::cli
