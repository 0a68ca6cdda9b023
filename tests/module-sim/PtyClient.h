#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::testing {

using namespace std::chrono_literals;

// The PC's side of the simulator's line, opened directly: raw bytes, no echo, any baud rate.
// Every read has a deadline, so a silent simulator cannot hang a test.
class PtyClient {
 public:
  explicit PtyClient(const std::string& path, int baud = 115200);
  ~PtyClient();
  PtyClient(const PtyClient&) = delete;
  PtyClient& operator=(const PtyClient&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool SetBaud(int baud);

  void Send(std::string_view bytes);

  // Everything that arrives within `window`.
  std::string ReadFor(std::chrono::milliseconds window);
  // What arrives from the first byte (awaited up to `limit`) until the line has been quiet
  // for `quiet`: one answer, with whatever comes right with it.
  std::string ReadAnswer(std::chrono::milliseconds limit = 5s,
                         std::chrono::milliseconds quiet = 80ms);
  // Reads until `count` bytes have come or `limit` passes.
  std::string ReadBytes(size_t count, std::chrono::milliseconds limit = 5s);
  // The bytes of one read once something is waiting (up to `limit`).
  std::string ReadChunk(std::chrono::milliseconds limit = 5s);

  // Sends a command and returns its answer ("" when none comes within `limit`).
  std::string Ask(std::string_view command, std::chrono::milliseconds limit = 5s);

  // True once the line has been hung up (read fails or poll reports a hang-up).
  bool WaitForHangup(std::chrono::milliseconds limit = 5s);

 private:
  // Waits for something to read; false when the time is up or the line is gone.
  bool WaitReadable(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
};

}  // namespace tolvane::testing
