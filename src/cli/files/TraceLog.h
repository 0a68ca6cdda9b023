#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "cli/files/KeyMasker.h"
#include "cli/platform/OutputFile.h"
#include "model/LinkStates.h"

namespace tolvane::cli {

// The `--trace` file: every byte sent and received with the milliseconds since the command
// started, escaped so that control bytes show, each change of the engine's state and each log
// line. The encryption code is masked unless the user asked for it (`--with-key`); a trace
// that shows it is a file that may hold the code (OutputFile.h), put in place when the trace
// is closed. A trace that was not asked for takes every call and writes nothing.
class TraceLog {
 public:
  TraceLog() = default;  // writes nothing
  ~TraceLog();           // closes the trace, as Close does
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Starts writing to `path`; false (with `error` set) when the file cannot be made.
  bool Open(const std::string& path, bool showKey, std::string& error);
  bool active() const { return file_.isOpen(); }
  // Ends the trace; false (with `error` set) when it could not be written whole.
  bool Close(std::string& error);

  void Sent(std::string_view bytes);
  // Bytes that arrived while the engine waited in `during`.
  void Received(std::string_view bytes, RxState during = RX_IDLE);
  // A code the engine read: masked wherever it appears from now on.
  void LearnCode(std::string_view code);
  void StateChange(RxState from, RxState to, bool readAll);
  void Log(std::string_view line);
  void Note(std::string_view text);

 private:
  void Line(std::string_view kind, std::string_view body);

  OutputFile file_;
  bool showKey_ = false;
  KeyMasker sentMasker_;
  KeyMasker receivedMasker_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Bytes as text: printable ASCII as it is, backslash and double quote escaped, CR, LF and tab
// as \r, \n, \t and every other byte as \xNN.
std::string EscapeBytes(std::string_view bytes);

}  // namespace tolvane::cli
