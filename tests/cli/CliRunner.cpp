#include "CliRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "JsonCapture.h"
#include "ReadWholeFile.h"

namespace tolvane::testing {
namespace {

// What the program shows on its terminal until it closes it; `typed` goes in once `prompt`
// has shown (at once when there is none; after a few seconds when it never shows, so that a
// program that asks without a prompt still gets its line).
std::string DrainTerminal(int master, const std::string& typed, const std::string& prompt) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string text;
  bool sent = typed.empty();
  char buffer[4096];
  for (;;) {
    if (!sent &&
        (text.find(prompt) != std::string::npos || std::chrono::steady_clock::now() > giveUp)) {
      sent = ::write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    }
    pollfd watch{master, POLLIN, 0};
    if (::poll(&watch, 1, sent ? -1 : 100) == 0) continue;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the program has closed the terminal
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// Puts an empty /dev over the machine's for this process alone: a mount namespace of its own
// (in a user namespace of its own too where only that is allowed). The pseudo-terminals stay,
// through /dev/pts bound back in place: the simulated modules live there.
bool HideMachinePorts() {
  if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  const int terminals = ::open("/dev/pts", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (terminals < 0) return false;
  const std::string terminalsPath = "/proc/self/fd/" + std::to_string(terminals);
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, "mode=755") == 0 &&
         ::mkdir("/dev/pts", 0755) == 0 &&
         ::mount(terminalsPath.c_str(), "/dev/pts", nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

}  // namespace

std::string CliProgram() {
  const char* other = std::getenv("TOLVANE_CONFIG_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : TOLVANE_CONFIG_PROGRAM;
}

// A started program and where its output goes.
struct BackgroundCli::Started {
  pid_t child = -1;
  int outFd = -1;
  int errFd = -1;
  std::string outPath;
  std::string errPath;
  int master = -1;  // standard error's terminal, when it has one
  bool terminalErr = false;
  std::vector<std::string> args;
  std::string typed;  // typed at the terminal once `prompt` shows
  std::string prompt;
};

namespace {

void StartCli(const CliRun& run, const std::string& input, BackgroundCli::Started& started) {
  // The input is small: it fits the pipe whole, so it is written before the program starts.
  // The pipe is widened for one larger than its usual 64 KiB (an oversized profile).
  int inputPipe[2] = {-1, -1};
  if (!input.empty() && !run.stdinTerminal && ::pipe(inputPipe) == 0) {
    if (input.size() > 65536) ::fcntl(inputPipe[1], F_SETPIPE_SZ, static_cast<int>(input.size()));
    const ssize_t written = ::write(inputPipe[1], input.data(), input.size());
    ::close(inputPipe[1]);
    if (written != static_cast<ssize_t>(input.size())) {
      ::close(inputPipe[0]);
      return;
    }
  }
  char pattern[] = "/tmp/tolvane-cli-out-XXXXXX";
  const int outFd = ::mkstemp(pattern);
  const std::string outPath = pattern;
  char errPattern[] = "/tmp/tolvane-cli-err-XXXXXX";
  const int errFd = ::mkstemp(errPattern);
  const std::string errPath = errPattern;
  int master = -1;
  int slave = -1;
  const bool terminal = run.stderrTerminal || run.stdinTerminal;
  if (terminal) ::openpty(&master, &slave, nullptr, nullptr, nullptr);
  if (run.user) {
    // The program may open what it was given as standard output and error by name.
    static_cast<void>(::fchown(outFd, *run.user, *run.user));
    static_cast<void>(::fchown(errFd, *run.user, *run.user));
  }

  std::vector<std::string> argv{CliProgram()};
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  std::vector<char*> cargv;
  for (std::string& arg : argv) cargv.push_back(arg.data());
  cargv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(terminal ? slave : errFd, STDERR_FILENO);
    const int in = run.stdinTerminal   ? slave
                   : inputPipe[0] >= 0 ? inputPipe[0]
                                       : ::open("/dev/null", O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    if (run.hideMachinePorts && !HideMachinePorts()) ::_exit(kCannotHidePorts);
    if (!run.runtimeDir.empty()) ::setenv("XDG_RUNTIME_DIR", run.runtimeDir.c_str(), 1);
    for (const auto& [name, value] : run.environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (run.user) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(*run.user) != 0 || ::setuid(*run.user) != 0) {
        ::_exit(126);
      }
    }
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  if (slave >= 0) ::close(slave);
  if (inputPipe[0] >= 0) ::close(inputPipe[0]);
  started = {child,     outFd,    errFd,
             outPath,   errPath,  master,
             terminal,  run.args, run.stdinTerminal ? input : std::string(),
             run.prompt};
}

CliResult FinishCli(BackgroundCli::Started& started) {
  if (started.child <= 0) return {};
  int status = 0;
  std::string terminal;
  if (started.master >= 0) terminal = DrainTerminal(started.master, started.typed, started.prompt);
  ::waitpid(started.child, &status, 0);
  started.child = -1;
  if (started.master >= 0) ::close(started.master);
  CliResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.out = ReadWholeFile(started.outPath);
  result.err = started.terminalErr ? terminal : ReadWholeFile(started.errPath);
  CaptureJsonOutput(started.args, result.out);
  ::close(started.outFd);
  ::close(started.errFd);
  ::unlink(started.outPath.c_str());
  ::unlink(started.errPath.c_str());
  return result;
}

}  // namespace

BackgroundCli::BackgroundCli(const CliRun& run, const std::string& input)
    : started_(std::make_unique<Started>()) {
  StartCli(run, input, *started_);
}

BackgroundCli::~BackgroundCli() {
  if (started_->child <= 0) return;
  ::kill(started_->child, SIGKILL);
  FinishCli(*started_);
}

void BackgroundCli::Signal(int signal) const {
  if (started_->child > 0) ::kill(started_->child, signal);
}

CliResult BackgroundCli::Wait() {
  return FinishCli(*started_);
}

CliResult RunCli(const CliRun& run, const std::string& input) {
  BackgroundCli program(run, input);
  return program.Wait();
}

}  // namespace tolvane::testing
