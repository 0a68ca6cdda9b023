#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"
#include "serial/network/ComPortClient.h"
#include "serial/network/TcpSocket.h"

namespace tolvane::network {

// An open network port: plain TCP bytes, or data inside a telnet session when `telnet` is
// given (0xFF doubled on the way out and undoubled on the way in, option requests answered).
// Reads never wait and take a bounded amount each time, however fast the server sends.
class NetworkSerialPort : public SerialPort {
 public:
  NetworkSerialPort(TcpSocket socket, std::unique_ptr<telnet::ComPortClient> telnet,
                    PortEventSink events);

  void Write(std::string_view bytes) override;
  size_t Poll(char* buffer, size_t capacity) override;
  // True once the connection is gone and every byte that came before it was read.
  bool Lost() const override { return closed_ && pending_.empty(); }

  // Reads per Poll at most, and the size of each: a flood cannot keep Poll busy.
  static constexpr int kMaxReadsPerPoll = 4;
  static constexpr size_t kReadChunk = 4096;

 private:
  // Reads from the socket until some data is decoded, nothing waits, or the bound is reached.
  void ReadSome();
  void Decode(std::string_view bytes);
  void MarkClosed();

  TcpSocket socket_;
  std::unique_ptr<telnet::ComPortClient> telnet_;
  PortEventSink events_;
  std::string pending_;  // decoded data not yet handed out
  bool closed_ = false;
};

}  // namespace tolvane::network
