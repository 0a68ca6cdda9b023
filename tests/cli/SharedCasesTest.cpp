// The command-line cases every platform runs (tests/cases/CliCases.h), here against
// simulators in this process; the Windows suite runs the same table under Wine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CliCases.h"
#include "DialogCases.h"
#include "Pty.h"
#include "ReadWholeFile.h"
#include "SimulatedPort.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "module-sim/SimFlags.h"
#include "serial/SerialPort.h"

namespace tolvane::testing {
namespace {

using cases::CliCase;
using cases::CliFile;
using cases::CliFileCheck;
using cases::CliModule;
using cases::FileExpect;
using cases::FileKind;
using cases::Places;

constexpr int kCom = 2000;
constexpr int kSecondCom = 2001;
// No simulator is started on this number, so com1999 is a well-formed name with no module behind
// it.
constexpr int kNothingThere = 1999;
constexpr unsigned kOtherUser = 65534;

// Looks in the arguments and in the names of the files checked afterwards. A mark that stands only
// in a case's files or in its second command is not seen.
bool Uses(const CliCase& c, std::string_view mark) {
  for (const std::string_view arg : c.args) {
    if (arg.find(mark) != std::string_view::npos) return true;
  }
  for (const CliFileCheck& check : c.after) {
    if (check.name.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

// A named pipe's reader for the whole run: it takes what comes until told to stop, and does
// not wait for a writer that never comes.
class PipeReader {
 public:
  // Opening without blocking returns at once though no writer is there yet. The thread then keeps
  // a reading end open, which a program needs to open the pipe for writing without waiting.
  explicit PipeReader(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this] { Read(); }) {}
  ~PipeReader() { Stop(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Everything read, once the program has ended.
  std::string Stop() {
    // The thread is joined before the descriptor is closed, so it cannot read from a closed or
    // reused one. A second call, as from the destructor, finds nothing left to do and gives the
    // same text.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return text_;
  }

 private:
  void Read() {
    char buffer[4096];
    for (;;) {
      // The wait is limited to 50 ms so that the loop notices done_ even when nothing arrives.
      pollfd watch{fd_, POLLIN, 0};
      ::poll(&watch, 1, 50);
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        text_.append(buffer, static_cast<size_t>(got));
        continue;
      }
      // Looked at only after a read that brought nothing, so what was already in the pipe when
      // Stop was called is still taken.
      if (done_) return;
      // Once a writer has closed its end, poll returns immediately; the pause keeps the loop from
      // spinning.
      if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // no writer yet
    }
  }

  int fd_;
  std::string text_;
  std::atomic<bool> done_{false};
  // Must stay the last member: members are set up in the order declared, and the thread uses all
  // the others from its start.
  std::thread thread_;
};

// Turns one row of the shared table into simulators, files and a run of the program. The test body
// makes the places first, since file names and arguments are filled in from them, then runs the
// program and judges its output and what it left. Helpers that can fail return an empty port name
// or a message, which the body checks.
class SharedCliCase : public ::testing::TestWithParam<CliCase> {
 protected:
  // Starts a module as the flags of its kind say on `com`; its port's name, or empty after a
  // failure.
  std::string StartModule(CliModule module, int com) {
    if (module == CliModule::NoDevice) return "com" + std::to_string(kNothingThere);
    const std::vector<std::string_view>& flags = cases::SpecOf(module).simulatorFlags;
    const SimFlags parsed = ParseSimFlags({flags.begin(), flags.end()});
    if (!parsed.error.empty()) {
      ADD_FAILURE() << parsed.error;
      return {};
    }
    ModuleSimulator* started = ports_.Start(parsed.config.settings, parsed.config.faults, com);
    if (started == nullptr) return {};
    // Only the module on the first port is kept, for the check of the commands it heard. With
    // NoDevice nothing is started and first_ stays null.
    if (com == kCom) first_ = started;
    return "com" + std::to_string(com);
  }

  // A character device the test may point the program at: a device node of its own where it
  // may make one (as root), else its own pseudo-terminal's.
  std::string CharDevice() {
    const std::string node = dir_.path() + "/null";
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return node;
    // Kept in a member so that the terminal stays open while the program uses it.
    pty_ = std::make_unique<Pty>();
    return pty_->SlavePath();
  }

  void MakeFile(const CliFile& file, const Places& places) {
    const std::string path = cases::PathOf(file.name, places);
    // A case may name a file in a directory that is not there yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (file.kind) {
      case FileKind::Text:
        WriteFileAt(path, std::string(file.content));
        break;
      case FileKind::Link:
        ASSERT_EQ(::symlink(std::string(file.content).c_str(), path.c_str()), 0) << path;
        break;
      case FileKind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        // The reader starts before the program does and is kept with its path, by which Judge
        // finds it again.
        pipes_.push_back({path, std::make_unique<PipeReader>(path)});
        break;
      // Nothing to do: the test body has already made the device, as its path had to be known for
      // the arguments.
      case FileKind::CharDevice:
        break;
    }
  }

  static void WriteFileAt(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  }

  // Gives an empty string when the check holds, else what is wrong, so that comparing with ""
  // prints the reason.
  std::string Judge(const CliFileCheck& check, const Places& places) {
    const std::string path = cases::PathOf(check.name, places);
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as there and IsLink sees the link
    // itself.
    const bool there = ::lstat(path.c_str(), &st) == 0;
    const std::string text(check.text);
    switch (check.expect) {
      case FileExpect::Holds:
        // No check for the file is needed, as a missing one reads as empty and so lacks any text
        // asked for.
        if (ReadWholeFile(path).find(text) == std::string::npos) return path + " lacks " + text;
        return {};
      case FileExpect::Lacks:
        // A missing file would lack every text, so it has to be ruled out first.
        if (!there) return path + " is not there";
        if (ReadWholeFile(path).find(text) != std::string::npos) return path + " holds " + text;
        return {};
      case FileExpect::Missing:
        return there ? path + " is there" : std::string();
      case FileExpect::IsLink:
        return there && S_ISLNK(st.st_mode) ? std::string() : path + " is no link";
      case FileExpect::IsCharDevice:
        return there && S_ISCHR(st.st_mode) ? std::string() : path + " is no character device";
      case FileExpect::IsFifo:
        break;
    }
    if (!there || !S_ISFIFO(st.st_mode)) return path + " is no named pipe";
    for (auto& [pipe, reader] : pipes_) {
      // Stop waits for the rest of the pipe's bytes, so this must come after the program has
      // ended.
      if (pipe == path && reader->Stop().find(text) == std::string::npos) {
        return "the reader of " + path + " did not get " + text;
      }
    }
    return {};
  }

  // Signals the program once the trace shows `stopWhen`, and again once it handles the first.
  static void StopWhenTraced(const BackgroundCli& program, const CliCase& c,
                             const std::string& trace) {
    const std::string when(c.stopWhen);
    // Waiting for the trace, not for a fixed time, puts the signal at a known point of the
    // program's work.
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(trace).find(when) != std::string::npos; }))
        << trace << " never showed " << when;
    program.Signal(SIGINT);
    if (c.stops < 2) return;
    // A second SIGINT sent while the first is still pending would merge with it and be lost, so
    // the trace must first show that one was handled.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadWholeFile(trace).find("stopped by SIGINT") != std::string::npos; }));
    program.Signal(SIGINT);
  }

  CliResult Run(const CliCase& c, const std::vector<std::string>& args, const Places& places) {
    CliRun run{args,        ports_.runtimeDir(), std::nullopt,         c.terminal,
               c.everyPort, c.terminal,          std::string(c.prompt)};
    // Only root may switch to another user; in a run as anyone else the case keeps the user it
    // has.
    if (c.asOtherUser && ::geteuid() == 0) run.user = kOtherUser;
    BackgroundCli program(run, std::string(c.input));
    // A case with stopWhen must have its own arguments write the trace to stop.trace in this
    // directory, or the wait runs out.
    if (!c.stopWhen.empty()) StopWhenTraced(program, c, places.dir + "/stop.trace");
    CliResult result = program.Wait();
    // Ended by the second Ctrl-C: reported as a shell reports it.
    if (result.signal == SIGINT) result.status = cases::kStoppedTwiceStatus;
    return result;
  }

  std::vector<std::string> Args(const std::vector<std::string_view>& words, const Places& places) {
    std::vector<std::string> args;
    for (const std::string_view word : words) args.push_back(cases::WithPlaces(word, places));
    return args;
  }

  SimulatedPorts ports_;
  ModuleSimulator* first_ = nullptr;  // the module at "{port}"
  TempDir dir_;
  std::unique_ptr<Pty> pty_;
  // Declared after dir_ and so destroyed before it: the readers are stopped and their pipes closed
  // first.
  std::vector<std::pair<std::string, std::unique_ptr<PipeReader>>> pipes_;
};

TEST_P(SharedCliCase, PrintsReturnsAndLeavesWhatTheCaseSays) {
  const CliCase& c = GetParam();
  // The second port and the character device start empty and are filled in below for the cases
  // that use them.
  Places places{StartModule(c.module, kCom), {}, dir_.path(), {}, ports_.portDirectory()};
  ASSERT_FALSE(places.port.empty());
  if (c.second != CliModule::None) {
    places.port2 = StartModule(c.second, kSecondCom);
    ASSERT_FALSE(places.port2.empty());
  }
  // Lives to the end of the test, so the port stays held during the program's run and a following
  // command.
  std::unique_ptr<SerialPort> held;  // another program's hold on the second port
  if (c.secondHeld) {
    const PortLocations where{.portDirectory = ports_.portDirectory()};
    ASSERT_EQ(OpenPort(where, kSecondCom, cases::kCliCaseBaud, held), OpenStatus::Opened);
  }
  // Has to come before the files and arguments are made, since both may contain this path.
  if (Uses(c, "{chardev}")) places.chardev = CharDevice();
  std::filesystem::create_directories(places.portdir);
  for (const CliFile& file : c.files) MakeFile(file, places);

  const CliResult run = Run(c, Args(c.args, places), places);
  // This status tells that the surroundings for the run could not be set up, so it is reported
  // before the output is judged as the program's own.
  ASSERT_NE(run.status, kCannotHidePorts) << "no mount namespace for the program";
  EXPECT_EQ(cases::JudgeCliRun(c, places, run.status, run.out, run.err), "");
  for (const CliFileCheck& check : c.after) EXPECT_EQ(Judge(check, places), "");
  if (c.hearsNoSet) {
    ASSERT_NE(first_, nullptr);
    // A command may still be on its way when the program ends. Without this wait of up to 2
    // seconds, a late set would be missed and the check would pass.
    ASSERT_TRUE(first_->WaitUntilCaughtUp(std::chrono::milliseconds(2000)));
    EXPECT_EQ(SetCommandsHeard(*first_), std::vector<std::string>{});
    // Shows that the program did talk to the module, so the absence of sets means something.
    EXPECT_FALSE(first_->commandsReceived().empty());
  }
  if (!c.thenArgs.empty()) {
    // Runs against the same modules and files as they were left, but plainly: without the case's
    // input, terminal or signals.
    const CliResult then = ports_.Run(Args(c.thenArgs, places));
    EXPECT_EQ(then.status, c.thenStatus) << then.out << then.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, SharedCliCase, ::testing::ValuesIn(cases::CliCases()),
                         [](const ::testing::TestParamInfo<CliCase>& row) {
                           // GoogleTest allows only letters, digits and underscores in a test's
                           // name, so the case's name is turned into such a form.
                           return cases::IdentifierOf(row.param.name);
                         });

}  // namespace
}  // namespace tolvane::testing
