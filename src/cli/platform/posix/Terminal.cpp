#include "cli/platform/Terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/platform/StopSignals.h"

namespace tolvane::cli {
namespace {

constexpr int kStopCheckMs = 100;

// The terminal's echo off while it lives.
class EchoOff {
 public:
  EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the line end still shows, so the next line starts afresh
    // At once, dropping nothing: a line typed ahead is the answer as well.
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

// One byte of standard input, looking for a stop signal while none comes; nothing at the end
// of the input or on a stop.
std::optional<char> NextByte() {
  for (;;) {
    if (StopRequested()) return std::nullopt;
    pollfd watch{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&watch, 1, kStopCheckMs);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    char c = 0;
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got == 1) return c;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

}  // namespace

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

bool StandardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

std::optional<size_t> OutputTerminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

// A dumb terminal (TERM=dumb: an editor's shell buffer, a serial console) shows escape
// sequences as text: spaces over what was shown blank it there.
std::string LineEraser(size_t shown) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") {
    std::string eraser(shown + 2, ' ');
    eraser.front() = '\r';
    eraser.back() = '\r';
    return eraser;
  }
  return "\r\033[K";
}

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt, std::string& error) {
  std::string line;
  bool ended = false;  // the line end came
  {
    // Echo goes off before the prompt shows: nothing typed after it is ever shown.
    const EchoOff quiet;
    WriteText(stderr, prompt);
    std::fflush(stderr);
    while (!ended) {
      const std::optional<char> c = NextByte();
      if (!c) break;
      ended = *c == '\n';
      if (!ended) line += *c;
    }
  }
  if (StopRequested()) {
    error = "stopped by " + StopSignalName() + " before the code was typed";
    return std::nullopt;
  }
  if (!ended && line.empty()) {
    error = "no code was typed: the input ended";
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace tolvane::cli
