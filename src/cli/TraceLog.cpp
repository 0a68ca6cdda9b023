#include "cli/TraceLog.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "cli/Quoted.h"
#include "model/ParamTables.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kKeyCommand = "AT^SKEY=";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsOffCode(std::string_view digits) {
  return digits == kEncryptionOffStandard || digits == kEncryptionOffCompact;
}

// Replaces each run of digits from `from` on, except an encryption-off code.
void MaskDigitRuns(std::string& text, size_t from) {
  size_t i = from;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (!IsOffCode(std::string_view(text).substr(i, end - i))) {
      for (size_t k = i; k < end; ++k) text[k] = '*';
    }
    i = end;
  }
}

}  // namespace

TraceLog::~TraceLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TraceLog::Open(const std::string& path, bool showKey, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return false;
  }
  showKey_ = showKey;
  start_ = std::chrono::steady_clock::now();
  return true;
}

void TraceLog::Sent(std::string_view bytes) {
  if (!active()) return;
  const bool keyCommand = bytes.substr(0, kKeyCommand.size()) == kKeyCommand;
  const std::string shown =
      keyCommand && !showKey_ ? MaskKeyDigits(bytes, false) : std::string(bytes);
  Line("sent", Quoted(EscapeBytes(shown)));
}

void TraceLog::Received(std::string_view bytes) {
  if (!active()) return;
  // A module that echoes commands sends the key set command back as well.
  const bool keyAnswer = waitingFor_ == RX_GET_KEY || waitingFor_ == RX_SET_KEY;
  const std::string shown =
      keyAnswer && !showKey_ ? MaskKeyDigits(bytes, true) : std::string(bytes);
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

std::string MaskKeyDigits(std::string_view bytes, bool keyAnswer) {
  std::string text(bytes);
  if (keyAnswer) {
    MaskDigitRuns(text, 0);
  } else {
    MaskDigitRuns(text, text.find('=') + 1);
  }
  return text;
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
