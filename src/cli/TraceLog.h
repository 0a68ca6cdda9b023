#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/KeyMasker.h"
#include "model/LinkContext.h"

namespace tolvane::cli {

// The `--trace` file: every byte sent and received with the milliseconds since the command
// started, escaped so that control bytes show, each change of the engine's state and each log
// line. The encryption code is masked unless the user asked for it (`--with-key`), and then
// the file is readable by its owner only. A trace that was not asked for takes every call and
// writes nothing.
class TraceLog {
 public:
  TraceLog() = default;  // writes nothing
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Starts writing to `path`; false (with `error` set) when the file cannot be made.
  bool Open(const std::string& path, bool showKey, std::string& error);
  bool active() const { return file_ != nullptr; }

  void Sent(std::string_view bytes);
  void Received(std::string_view bytes);
  void StateChange(RxState from, RxState to, bool readAll);
  void Log(std::string_view line);
  void Note(std::string_view text);

 private:
  void Line(std::string_view kind, std::string_view body);

  std::FILE* file_ = nullptr;
  bool showKey_ = false;
  KeyMasker receivedMasker_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Bytes as text: printable ASCII as it is, backslash and double quote escaped, CR, LF and tab
// as \r, \n, \t and every other byte as \xNN.
std::string EscapeBytes(std::string_view bytes);

// The engine's name for a receive state ("RX_GET_POWER").
std::string_view RxStateName(RxState state);

}  // namespace tolvane::cli
