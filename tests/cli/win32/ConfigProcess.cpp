#include "ConfigProcess.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EnvironmentValues.h"

namespace tolvane::test {
namespace {

constexpr DWORD kLongestRunMs = 120000;

// Windows' rules for one argument of a command line: quotes around it, a quote inside
// escaped, and the backslashes before a quote or the end doubled.
std::string Quoted(const std::string& arg) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string NewDirectory() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  for (unsigned n = GetTickCount();; ++n) {
    std::string path = std::string(base) + "tolvane-cli-" + std::to_string(n);
    if (CreateDirectoryA(path.c_str(), nullptr)) return path;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
}

HANDLE InheritedFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps a document the program printed with --json for the script, which holds every one to
// the published schema once the suite has run (scripts/test-win32.sh).
void CaptureJsonOutput(const std::vector<std::string>& args, const std::string& out) {
  static int runs = 0;
  const char* directory = std::getenv("TOLVANE_WIN32_JSON_CAPTURE");
  const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
  if (directory == nullptr || *directory == '\0' || !json || out.empty()) return;
  const std::string name =
      std::string(directory) + "\\win32-run-" + std::to_string(++runs) + ".txt";
  std::ofstream(name, std::ios::binary) << nlohmann::json(args).dump() << "\n" << out;
}

BOOL WINAPI SwallowCtrlC(DWORD event) {
  return event == CTRL_C_EVENT ? TRUE : FALSE;
}

}  // namespace

ConfigProcess::ConfigProcess(const std::vector<std::string>& args, const std::string& input,
                             Console console)
    : directory_(NewDirectory()), args_(args) {
  const std::string program = testing::TextFromEnvironment("TOLVANE_WIN32_CONFIG_EXE");
  if (program.empty() || directory_.empty()) return;
  { std::ofstream(directory_ + "\\in", std::ios::binary) << input; }
  std::string line = Quoted(program);
  for (const std::string& arg : args) {
    line += ' ';
    line += Quoted(arg);
  }

  const HANDLE in = InheritedFile(directory_ + "\\in", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = InheritedFile(directory_ + "\\out", GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = InheritedFile(directory_ + "\\err", GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  const DWORD flags = console == Console::Own ? CREATE_NEW_CONSOLE : 0;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                     &startup, &info)) {
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
  } else {
    ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
  }
  for (const HANDLE handle : {in, out, err}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
}

ConfigProcess::~ConfigProcess() {
  if (process_ != nullptr) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  for (const char* name : {"\\in", "\\out", "\\err"}) DeleteFileA((directory_ + name).c_str());
  RemoveDirectoryA(directory_.c_str());
}

// A Ctrl-C reaches every process of a console: this one joins the program's console for the
// moment it takes. Wine may deliver the event to it after it has left again, and would then
// end it with status 0 in the middle of the suite; so the suite swallows every Ctrl-C with a
// handler of its own, which, unlike ignoring Ctrl-C, its children do not inherit.
bool ConfigProcess::SendCtrlC() const {
  static const bool swallowing = SetConsoleCtrlHandler(SwallowCtrlC, TRUE) != FALSE;
  if (process_ == nullptr || !swallowing) return false;
  FreeConsole();
  if (!AttachConsole(processId_)) return false;
  const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
  FreeConsole();
  return sent;
}

ConfigResult ConfigProcess::Wait() {
  ConfigResult result;
  if (process_ == nullptr) return result;
  if (WaitForSingleObject(process_, kLongestRunMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    result.status = static_cast<int>(code);
    CloseHandle(process_);
    process_ = nullptr;
  }
  result.out = ReadFile(directory_ + "\\out");
  result.err = ReadFile(directory_ + "\\err");
  CaptureJsonOutput(args_, result.out);
  return result;
}

ConfigResult RunConfig(const std::vector<std::string>& args, const std::string& input) {
  ConfigProcess program(args, input);
  return program.Wait();
}

}  // namespace tolvane::test
