// The encryption code stays out of what others can read: files, the screen, the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

constexpr const char* kCode = "482913";

// Each test gets a fresh simulated module whose key is already set, so any command that reads the
// settings has a code it could give away.
class ModuleWithACode : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleSettings settings;
    settings.key = kCode;
    module_ = ports_.Start(settings);
    ASSERT_NE(module_, nullptr);
  }
  // The options go in right after the command word, so args must hold at least that word: read
  // --json becomes read --port com2000 --baud 115200 --json.
  std::vector<std::string> On(std::vector<std::string> args) const {
    args.insert(args.begin() + 1, {"--port", "com2000", "--baud", "115200"});
    return args;
  }
  std::string Path(const std::string& name) const { return ports_.runtimeDir() + "/" + name; }
  SimulatedPorts ports_;
  ModuleSimulator* module_ = nullptr;
};

// A regular file at the path is replaced by one of the owner alone; a link there is refused
// before anything is sent, and neither it nor the file it leads to is touched.
TEST_F(ModuleWithACode, AFileHoldingTheCodeIsTheOwnersAloneAndNeverFollowsOrReplacesALink) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // writes Path("out")
  };
  const std::vector<Case> cases{
      {"profile", {"save", "--with-key", Path("out")}},
      {"trace", {"read", "--with-key", "--trace", Path("out")}},
  };
  // Both ways of writing the code to a file go through the same two rounds: first with a link at
  // the path, then with a regular file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string victim = Path("victim");
    { std::ofstream(victim) << "not yours"; }
    ::chmod(victim.c_str(), 0644);
    ::unlink(Path("out").c_str());
    ASSERT_EQ(::symlink(victim.c_str(), Path("out").c_str()), 0);
    // The previous case ended with a run that did talk to the module. Without this, its commands
    // would fail the check that the refused run sent none.
    module_->ClearCommands();

    const CliResult refused = ports_.Run(On(c.args));
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find(Path("out") + " is a symbolic link"), std::string::npos)
        << refused.err;
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the victim.
    ASSERT_EQ(::lstat(Path("out").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    EXPECT_EQ(ReadWholeFile(victim), "not yours");
    // Here stat is right, as the victim is a regular file. Its mode is checked too, since a chmod
    // through the link would leave the text as it was.
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(module_->commandsReceived().empty());

    ::unlink(Path("out").c_str());
    { std::ofstream(Path("out")) << "readable by all"; }
    ::chmod(Path("out").c_str(), 0644);
    const CliResult written = ports_.Run(On(c.args));
    EXPECT_EQ(written.status, 0) << written.err;
    ASSERT_EQ(::lstat(Path("out").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // None of the group's or others' bits may be left. The file had mode 0644 before, so writing
    // into it in place would leave 0044 here and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // The code has to be in the file, or its mode would prove nothing.
    EXPECT_NE(ReadWholeFile(Path("out")).find(kCode), std::string::npos);
  }
}

TEST_F(ModuleWithACode, ReadPrintsTheCodeOnlyWithTheKeyOption) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases{
      {{"read"}, false},
      {{"read", "--json"}, false},
      {{"read", "--with-key"}, true},
      {{"read", "--json", "--with-key"}, true},
  };
  for (const auto& [args, shown] : cases) {
    SCOPED_TRACE(args.back());
    const CliResult result = ports_.Run(On(args));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find(kCode) != std::string::npos, shown) << result.out;
    // Either the code or the stars must be there, but not both, so output that drops the key
    // altogether fails as well.
    EXPECT_EQ(result.out.find("******") != std::string::npos, !shown) << result.out;
  }
}

TEST_F(ModuleWithACode, SetTakesTheCodeFromStandardInputAndKeepsItOffScreenAndTrace) {
  // The value - makes set take the code from standard input, so it does not stand among the
  // arguments. The last argument of Run is that input.
  const CliResult set = ports_.Run(On({"set", "key=-", "--trace", Path("trace.txt")}), "654321\n");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(module_->settings().key, "654321");
  EXPECT_NE(set.out.find("key        changed   ****** -> ******"), std::string::npos) << set.out;
  const std::string trace = ReadWholeFile(Path("trace.txt"));
  // The code being replaced is as secret as the new one, so both are looked for.
  for (const std::string& code : {std::string(kCode), std::string("654321")}) {
    EXPECT_EQ(set.out.find(code), std::string::npos) << set.out;
    EXPECT_EQ(trace.find(code), std::string::npos) << trace;
  }
  // Shows that the trace did record the set command with its code starred; an empty trace would
  // pass the checks above.
  EXPECT_NE(trace.find("AT^SKEY=******"), std::string::npos) << trace;

  // Shown when asked for.
  const CliResult shown = ports_.Run(On({"set", "key=-", "--with-key"}), "111222\n");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(module_->settings().key, "111222");
  // The old value is the 654321 stored by the run above, so the two runs must keep this order.
  EXPECT_NE(shown.out.find("key        changed   654321 -> 111222"), std::string::npos)
      << shown.out;
}

// What Command Prompt's "echo 482913 |" and a file of Windows lines hand over: the code with
// blanks around it, which are not part of it.
TEST_F(ModuleWithACode, APipedCodeIsTakenWithoutTheBlanksAroundIt) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"111222 \n", "111222"},
      {"333444\r\n", "333444"},
      {" 555666 \r\n", "555666"},
      {"\t777888\t", "777888"},
  };
  // Each row sets another code than the one before, so a set that changed nothing would still show
  // the old key and fail.
  for (const auto& [input, code] : cases) {
    SCOPED_TRACE(code);
    const CliResult set = ports_.Run(On({"set", "key=-"}), input);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(module_->settings().key, code);
  }
}

TEST_F(ModuleWithACode, KeyFromAnEmptyStandardInputSendsNothing) {
  // The valid power=High comes first on purpose: the missing code must stop the command before any
  // setting is sent, not just before the key.
  const CliResult set = ports_.Run(On({"set", "power=High", "key=-"}));
  EXPECT_EQ(set.status, 2);
  EXPECT_NE(set.err.find("standard input"), std::string::npos) << set.err;
  EXPECT_TRUE(module_->commandsReceived().empty());
}

}  // namespace
}  // namespace tolvane::testing
