#include "cli/files/TraceLog.h"

#include <cstdio>

#include "cli/text/Quoted.h"

namespace tolvane::cli {

namespace {

// The answers that may carry a code, whatever their quoting.
bool IsKeyExchange(RxState state) {
  return state == RX_GET_KEY || state == RX_SET_KEY;
}

}  // namespace

// A trace without the code is written at its path from the start: it is read while the
// command runs (tail -f) and is most wanted after the program was killed or crashed.
bool TraceLog::Open(const std::string& path, bool showKey, std::string& error) {
  const FileSecrecy secrecy = showKey ? FileSecrecy::MayHoldCode : FileSecrecy::Plain;
  if (!file_.Open(path, secrecy, error)) {
    // "cannot write <path>: <why>", said of the trace file.
    if (error.starts_with("cannot write ")) {
      error.insert(std::string_view("cannot write ").size(), "the trace file ");
    }
    return false;
  }
  showKey_ = showKey;
  start_ = std::chrono::steady_clock::now();
  return true;
}

TraceLog::~TraceLog() {
  std::string error;
  Close(error);
}

bool TraceLog::Close(std::string& error) {
  return file_.Close(error);
}

void TraceLog::Sent(std::string_view bytes) {
  if (!active()) return;
  // The engine writes each command whole, in one call.
  if (bytes.starts_with(KeySetCommand())) {
    const std::string_view code = bytes.substr(KeySetCommand().size());
    sentMasker_.Learn(code);
    receivedMasker_.Learn(code);
  }
  const std::string shown = showKey_ ? std::string(bytes) : sentMasker_.Mask(bytes, true);
  Line("sent", Quoted(EscapeBytes(shown)));
}

void TraceLog::Received(std::string_view bytes, RxState during) {
  if (!active()) return;
  const std::string shown =
      showKey_ ? std::string(bytes) : receivedMasker_.Mask(bytes, false, IsKeyExchange(during));
  Line("received", Quoted(EscapeBytes(shown)));
}

void TraceLog::LearnCode(std::string_view code) {
  sentMasker_.Learn(code);
  receivedMasker_.Learn(code);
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
  char head[48];
  std::snprintf(head, sizeof head, "%8lld ms  %-8.*s ", static_cast<long long>(elapsed.count()),
                static_cast<int>(kind.size()), kind.data());
  std::string line = head;
  line += body;
  line += '\n';
  // A trace is most wanted when something went wrong: each line goes out whole at once.
  file_.Write(line);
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

}  // namespace tolvane::cli
