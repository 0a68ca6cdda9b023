// tolvane-config.exe under Wine against module simulators that scripts/test-win32.sh links as
// COM ports: the cases every platform runs, then what is Windows' own: the port list, a port
// another program holds, a file holding the code, Ctrl-Break.
#include <aclapi.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliCases.h"
#include "CliOnWineModules.h"
#include "ConfigProcess.h"
#include "DialogCases.h"
#include "EnvironmentValues.h"
#include "HeldCom.h"
#include "WinePrefixLinks.h"

namespace tolvane::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string ComName(int number) {
  return "com" + std::to_string(number);
}

std::string PortOf(const char* variable) {
  return ComName(testing::NumberFromEnvironment(variable));
}

std::string TempPath(const std::string& name) {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  return std::string(base) + name;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line of `out` that starts with `start`, or empty.
std::string LineStartingWith(const std::string& out, const std::string& start) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return {};
}

// The cases Windows can show: not those of named pipes, devices, terminals or users.
std::vector<cases::CliCase> WindowsCases() {
  std::vector<cases::CliCase> shown;
  for (const cases::CliCase& c : cases::CliCases()) {
    if (!c.linuxOnly) shown.push_back(c);
  }
  return shown;
}

// A directory of the case's own, removed with what it holds at the end.
class CaseDirectory {
 public:
  CaseDirectory() {
    for (unsigned n = GetTickCount();; ++n) {
      const std::string path = TempPath("tolvane-case-" + std::to_string(n));
      if (CreateDirectoryA(path.c_str(), nullptr)) {
        path_ = path;
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  ~CaseDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  CaseDirectory(const CaseDirectory&) = delete;
  CaseDirectory& operator=(const CaseDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What is wrong with what a path holds after the run; empty when it is as the case says.
std::string JudgeFile(const cases::CliFileCheck& check, const cases::Places& places) {
  const std::string path = cases::PathOf(check.name, places);
  const bool there = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string text(check.text);
  switch (check.expect) {
    case cases::FileExpect::Holds:
      return FileText(path).find(text) != std::string::npos ? "" : path + " lacks " + text;
    case cases::FileExpect::Lacks:
      if (!there) return path + " is not there";
      return FileText(path).find(text) == std::string::npos ? "" : path + " holds " + text;
    case cases::FileExpect::Missing:
      return there ? path + " is there" : "";
    case cases::FileExpect::IsLink:
    case cases::FileExpect::IsFifo:
    case cases::FileExpect::IsCharDevice:
      break;
  }
  return "no such check on Windows";
}

// Ctrl-C in the program's own console once its trace shows the case's moment, and again
// once it handles the first.
void StopWhenTraced(const ConfigProcess& program, const cases::CliCase& c,
                    const std::string& trace) {
  const auto waitFor = [&](const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FileText(trace).find(text) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return FileText(trace).find(text) != std::string::npos;
  };
  ASSERT_TRUE(waitFor(std::string(c.stopWhen))) << trace;
  ASSERT_TRUE(program.SendCtrlC()) << GetLastError();
  if (c.stops < 2) return;
  ASSERT_TRUE(waitFor("stopped by SIGINT")) << trace;
  ASSERT_TRUE(program.SendCtrlC()) << GetLastError();
}

class SharedCliCaseOnWine : public ::testing::TestWithParam<cases::CliCase> {};

TEST_P(SharedCliCaseOnWine, PrintsReturnsAndLeavesWhatTheCaseSays) {
  const cases::CliCase& c = GetParam();
  const CaseDirectory dir;
  cases::Places places{
      PortOf(cases::SpecOf(c.module).win32Variable.data()), {}, dir.path(), {}, {}};
  if (c.second != cases::CliModule::None) {
    places.port2 = PortOf(cases::SpecOf(c.second).win32Variable.data());
  }
  ASSERT_FALSE(places.dir.empty());
  for (const cases::CliFile& file : c.files) {
    std::ofstream(cases::PathOf(file.name, places), std::ios::binary) << file.content;
  }
  std::vector<std::string> args;
  for (const std::string_view arg : c.args) args.push_back(cases::WithPlaces(arg, places));
  const bool stops = !c.stopWhen.empty();
  ConfigProcess program(args, std::string(c.input),
                        stops ? ConfigProcess::Console::Own : ConfigProcess::Console::Shared);
  ASSERT_TRUE(program.started());
  if (stops) StopWhenTraced(program, c, places.dir + "/stop.trace");
  const ConfigResult run = program.Wait();
  EXPECT_EQ(cases::JudgeCliRun(c, places, run.status, run.out, run.err), "");
  for (const cases::CliFileCheck& check : c.after) EXPECT_EQ(JudgeFile(check, places), "");
  if (!c.thenArgs.empty()) {
    std::vector<std::string> then;
    for (const std::string_view arg : c.thenArgs) then.push_back(cases::WithPlaces(arg, places));
    const ConfigResult next = RunConfig(then);
    EXPECT_EQ(next.status, c.thenStatus) << next.out << next.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, SharedCliCaseOnWine, ::testing::ValuesIn(WindowsCases()),
                         [](const ::testing::TestParamInfo<cases::CliCase>& row) {
                           return cases::IdentifierOf(row.param.name);
                         });

TEST(CliOnWine, VersionNamesTheProgram) {
  const ConfigResult run = RunConfig({"--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("tolvane-config "));
}

// The manifest the dialog carries too: the Windows versions it knows.
TEST(CliOnWine, TheProgramCarriesTheManifest) {
  const std::string program = testing::TextFromEnvironment("TOLVANE_WIN32_CONFIG_EXE");
  const HMODULE image = LoadLibraryExA(program.c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(image, nullptr) << program;
  const HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr) << "no manifest resource";
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
  const std::string manifest(bytes, SizeofResource(image, found));
  FreeLibrary(image);
  EXPECT_THAT(manifest, HasSubstr("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"));  // Windows 10
  EXPECT_THAT(manifest, HasSubstr("<dpiAware"));
}

// Wine lets a second program open a serial device another holds, so the held port here is
// the one the script links to a plain file, which Wine does keep to its holder.
TEST(CliOnWine, PortsListsAFreePortAsAvailableAndAHeldOneAsInUse) {
  const int free = testing::NumberFromEnvironment(kSettableVariable);
  const int held = testing::NumberFromEnvironment("TOLVANE_WIN32_FILE_COM");
  HeldCom holder(held, 0);
  ASSERT_TRUE(holder.isOpen());

  const ConfigResult run = RunConfig({"ports"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(LineStartingWith(run.out, ComName(free) + " "), HasSubstr("available")) << run.out;
  const std::string heldLine = LineStartingWith(run.out, ComName(held) + " ");
  EXPECT_THAT(heldLine, HasSubstr("in use")) << run.out;
  EXPECT_THAT(heldLine, HasSubstr("Windows does not say")) << run.out;

  const ConfigResult read = RunConfig({"read", "--port", ComName(held), "--baud", "57600"});
  EXPECT_EQ(read.status, 2);
  EXPECT_THAT(read.err, HasSubstr("in use")) << read.err;
}

TEST(CliOnWine, SetReadsTheModuleBackAndReportsEachSetting) {
  const std::string port = PortOf(kSettableVariable);
  const ConfigResult set =
      RunConfig({"set", "--port", port, "--baud", "57600", "power=High", "band=800MHz"});
  EXPECT_EQ(set.status, 0) << set.out << set.err;
  EXPECT_THAT(set.out, HasSubstr("power      changed   Middle -> High"));
  EXPECT_THAT(set.out, HasSubstr("band       changed   2.4GHz -> 800MHz"));

  const ConfigResult again = RunConfig({"set", "--port", port, "--baud", "57600", "power=High"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_THAT(again.out, HasSubstr("power      unchanged High"));

  // Back as the script started it, for whoever runs next.
  const ConfigResult back =
      RunConfig({"set", "--port", port, "--baud", "57600", "power=Middle", "band=2.4GHz"});
  EXPECT_EQ(back.status, 0) << back.out << back.err;
}

// True when the file's DACL is protected from inheritance and every entry allows the current
// user alone; `why` says what is not so. Wine keeps no descriptor a program gives a file: it
// derives one from the file's Unix mode, unprotected and granting the system too, so there
// this shows that the mode lets no one else in.
bool OnlyTheOwnerMayOpen(const std::string& path, std::string& why) {
  const bool underWine = testing::RunningUnderWine();
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    why = "its security cannot be read";
    return false;
  }
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  char buffer[256];
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  const PSID me = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;

  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  if (dacl == nullptr) {
    why = "it has no DACL, so everyone may open it";
  } else if ((control & SE_DACL_PROTECTED) == 0 && !underWine) {
    why = "its DACL inherits from the directory";
  } else {
    for (DWORD i = 0; i < dacl->AceCount && why.empty(); ++i) {
      ACE_HEADER* ace = nullptr;
      GetAce(dacl, i, reinterpret_cast<void**>(&ace));
      if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
      const PSID sid = &reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
      if (!EqualSid(sid, me) && !(underWine && IsWellKnownSid(sid, WinLocalSystemSid))) {
        why = "an entry allows someone else";
      }
    }
    if (why.empty() && dacl->AceCount == 0) why = "its DACL allows no one, not even the owner";
  }
  LocalFree(descriptor);
  return why.empty();
}

TEST(CliOnWine, AProfileWithTheCodeIsTheOwnersAloneAndMakesASecondModuleAlike) {
  const std::string source = PortOf(kConfiguredVariable);
  const std::string target = PortOf(kTargetVariable);
  const std::string profile = TempPath("tolvane-cli-profile.json");
  DeleteFileA(profile.c_str());

  const ConfigResult save =
      RunConfig({"save", "--port", source, "--baud", "57600", "--with-key", profile});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_THAT(FileText(profile), HasSubstr("246810"));
  std::string why;
  EXPECT_TRUE(OnlyTheOwnerMayOpen(profile, why)) << why;
  const std::string plain = TempPath("tolvane-cli-plain.json");
  std::ofstream(plain) << "{}";
  std::string plainWhy;
  EXPECT_FALSE(OnlyTheOwnerMayOpen(plain, plainWhy)) << "the check sees no difference";
  DeleteFileA(plain.c_str());

  const ConfigResult differs = RunConfig({"verify", "--port", target, "--baud", "57600", profile});
  EXPECT_EQ(differs.status, 1) << differs.out << differs.err;
  const ConfigResult apply = RunConfig({"apply", "--port", target, "--baud", "57600", profile});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  const ConfigResult verify =
      RunConfig({"verify", "--port", target, "--baud", "57600", "--with-key", profile});
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  DeleteFileA(profile.c_str());
}

// Ctrl-C while a slow module takes a set: the program lets the set in flight finish, takes the
// module out of configuration mode, says what changed and ends with 130.
TEST(CliOnWine, CtrlCDuringASetLeavesConfigurationModeAndReportsWhatChanged) {
  const std::string port = PortOf(kSlowVariable);
  const std::string trace = TempPath("tolvane-cli-break.trace");
  DeleteFileA(trace.c_str());
  ConfigProcess set({"set", "--port", port, "--baud", "57600", "--trace", trace, "power=High",
                     "bandwidth=10M", "mode=repeater"},
                    {}, ConfigProcess::Console::Own);
  ASSERT_TRUE(set.started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (FileText(trace).find("AT^SPWR") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_THAT(FileText(trace), HasSubstr("AT^SPWR")) << "the set never started";
  ASSERT_TRUE(set.SendCtrlC()) << GetLastError();

  const ConfigResult run = set.Wait();
  EXPECT_EQ(run.status, 130) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("not sent")) << run.out;
  const std::string traced = FileText(trace);
  const size_t exit = traced.rfind("ATE");
  EXPECT_NE(exit, std::string::npos) << traced;
  EXPECT_EQ(traced.find("AT^S", exit), std::string::npos) << "nothing is set after ATE";

  // Back as the script started it; the module answers at once.
  const ConfigResult back = RunConfig(
      {"set", "--port", port, "--baud", "57600", "power=Middle", "bandwidth=20M", "mode=p2p"});
  EXPECT_EQ(back.status, 0) << back.out << back.err;
  DeleteFileA(trace.c_str());
}

// A module behind a serial device server (ser2net, started by the script), reached through
// Winsock: its sessions start at 115200 and the module listens at 57600, so the rate is set
// through the server on every connect.
TEST(CliOnWine, ReadsAndSetsAModuleBehindANetworkDeviceServer) {
  const char* address = std::getenv("TOLVANE_WIN32_CLI_NETWORK_PORT");
  ASSERT_NE(address, nullptr) << "the script names no module on the network";
  const std::string port = address;
  const ConfigResult read = RunConfig({"read", "--port", port, "--baud", "57600"});
  EXPECT_EQ(read.status, 0) << read.out << read.err;
  EXPECT_THAT(read.out, HasSubstr("port       " + port + " 57600"));
  EXPECT_THAT(read.out, HasSubstr("power      High"));

  const ConfigResult set = RunConfig({"set", "--port", port, "--baud", "57600", "power=Low"});
  EXPECT_EQ(set.status, 0) << set.out << set.err;
  EXPECT_THAT(set.out, HasSubstr("power      changed   High -> Low"));
  const ConfigResult back = RunConfig({"set", "--port", port, "--baud", "57600", "power=High"});
  EXPECT_EQ(back.status, 0) << back.out << back.err;
}

}  // namespace
}  // namespace tolvane::test
