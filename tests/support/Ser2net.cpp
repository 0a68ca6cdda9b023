#include "Ser2net.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WaitUntil.h"

namespace tolvane::testing {
namespace {

using namespace std::chrono_literals;

// Tries to start ser2net this many times, on new ports each time: another test may take a
// port between the moment it was found free and ser2net's bind.
constexpr int kStartAttempts = 3;

// Two different TCP ports on 127.0.0.1 that nothing used a moment ago (0 when none was found).
std::pair<int, int> FreeLocalPorts() {
  int ports[2] = {0, 0};
  int probes[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {  // both held at once, so that they differ
    probes[i] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(probes[i], reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(probes[i], reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      ports[i] = ntohs(address.sin_port);
    }
  }
  for (int probe : probes) ::close(probe);
  return {ports[0], ports[1]};
}

// Whether the kernel's table lists a listening socket on `port` (state 0A), read without
// connecting, since a connection would open the device.
bool Listening(int port) {
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, ":%04X ", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if ((local + " ").ends_with(wanted) && state == "0A") return true;
    }
  }
  return false;
}

const char* Ser2netProgram() {
  return ::access("/usr/sbin/ser2net", X_OK) == 0 ? "/usr/sbin/ser2net" : "ser2net";
}

}  // namespace

Ser2net::Ser2net(const std::string& device, int baud) {
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    Kill();
    error_.clear();
    std::tie(telnetPort_, rawPort_) = FreeLocalPorts();
    if (telnetPort_ == 0 || rawPort_ == 0) {
      error_ = "no free local ports";
      continue;
    }
    Launch(dir_.WriteFile("ser2net.yaml", Config(device, baud)));
    if (error_.empty() && WaitUntilListening()) return;
    if (error_.empty()) error_ = "ser2net did not start:\n" + Log();
  }
}

Ser2net::~Ser2net() { Kill(); }

std::string Ser2net::Config(const std::string& device, int baud) const {
  const std::string connector =
      "    connector: serialdev," + device + "," + std::to_string(baud) + "n81,local\n";
  const std::string options = "    options:\n      max-connections: 1\n";
  return "connection: &telnet\n    accepter: telnet(rfc2217),tcp,localhost," +
         std::to_string(telnetPort_) + "\n" + connector + options +
         "connection: &raw\n    accepter: tcp,localhost," + std::to_string(rawPort_) + "\n" +
         connector + options;
}

void Ser2net::Launch(const std::string& configFile) {
  const std::string pidFile = dir_.path() + "/ser2net.pid";
  const std::string logFile = dir_.path() + "/ser2net.log";
  const char* program = Ser2netProgram();
  pid_ = ::fork();
  if (pid_ < 0) {
    error_ = "fork failed";
    return;
  }
  if (pid_ == 0) {
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    ::execlp(program, program, "-n", "-d", "-u", "-c", configFile.c_str(), "-P",
             pidFile.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "cannot run %s: errno %d\n", program, errno);
    ::_exit(127);
  }
}

bool Ser2net::WaitUntilListening() const {
  // A port it cannot bind leaves it running without that port; it says so in its log.
  const auto givenUp = [this] {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == pid_ ||
           Log().find("Unable to startup network port") != std::string::npos;
  };
  const auto listening = [this] { return Listening(telnetPort_) && Listening(rawPort_); };
  return WaitUntil([&] { return givenUp() || listening(); }, 5s) && !givenUp() && listening();
}

std::string Ser2net::Log() const {
  std::ifstream in(dir_.path() + "/ser2net.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Ser2net::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const bool ended = WaitUntil([this] {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) != 0;
  }, 3s);
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

}  // namespace tolvane::testing
