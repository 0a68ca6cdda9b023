#pragma once

#include <cstddef>
#include <string_view>

#include "serial/network/SocketPlatform.h"

// A connected, non-blocking TCP socket, closed with the object.
namespace tolvane::network {

class TcpSocket {
 public:
  enum class Received { Data, Nothing, Closed };  // Closed: the peer closed it, or it failed
  enum class Sent { All, TimedOut, Failed };     // Failed: the connection is gone

  TcpSocket() = default;
  explicit TcpSocket(platform::Handle handle) : handle_(handle) {}
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  bool IsOpen() const { return handle_ != platform::kNoHandle; }

  // Sends every byte within `timeoutMs` (0: only what fits at once).
  Sent SendAll(std::string_view bytes, int timeoutMs);
  // Reads what is waiting, up to `capacity` bytes, without waiting; `size` is set on Data.
  Received Receive(char* buffer, size_t capacity, size_t& size);
  // Waits until something can be read (data or the close) or `timeoutMs` passes.
  bool WaitReadable(int timeoutMs);

 private:
  platform::Handle handle_ = platform::kNoHandle;
};

}  // namespace tolvane::network
