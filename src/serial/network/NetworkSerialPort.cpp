/*
 * Moves serial bytes over a connected socket, through the telnet client when there is one. Poll
 * hands out pending_ first and reads the socket when that is empty, so bytes keep their order and
 * the buffer does not grow while the caller lags. A failed send or a closed connection sets
 * closed_, after which later Write and Poll calls leave the socket alone.
 */
#include "serial/network/NetworkSerialPort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "serial/network/TelnetEncoder.h"

namespace tolvane::network {

NetworkSerialPort::NetworkSerialPort(TcpSocket socket,
                                     std::unique_ptr<telnet::ComPortClient> telnet,
                                     PortEventSink events)
    : socket_(std::move(socket)), telnet_(std::move(telnet)), events_(std::move(events)) {}

void NetworkSerialPort::Write(std::string_view bytes) {
  if (closed_ || bytes.empty()) return;
  // This string has to outlive `wire`, which is a view of it in a telnet session.
  const std::string escaped = telnet_ ? telnet::EscapeData(bytes) : std::string();
  const std::string_view wire = telnet_ ? std::string_view(escaped) : bytes;
  if (socket_.SendAll(wire, kWriteTimeoutMs) == TcpSocket::Sent::Failed) MarkClosed();
}

size_t NetworkSerialPort::Poll(char* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  if (pending_.empty() && !closed_) ReadSome();
  const size_t count = std::min(capacity, pending_.size());
  std::memcpy(buffer, pending_.data(), count);
  pending_.erase(0, count);
  return count;
}

void NetworkSerialPort::ReadSome() {
  char chunk[kReadChunk];
  // A chunk may hold telnet commands alone and decode to no data, so reading goes on, up to 4 x
  // 4096 = 16384 bytes in one Poll.
  for (int read = 0; read < kMaxReadsPerPoll && pending_.empty(); ++read) {
    size_t size = 0;
    const TcpSocket::Received received = socket_.Receive(chunk, sizeof chunk, size);
    if (received == TcpSocket::Received::Nothing) return;
    if (received == TcpSocket::Received::Closed) {
      MarkClosed();
      return;
    }
    Decode(std::string_view(chunk, size));
  }
}

void NetworkSerialPort::Decode(std::string_view bytes) {
  if (!telnet_) {
    pending_.append(bytes);
    return;
  }
  std::string reply;
  telnet_->Receive(bytes, reply, pending_);
  // Refusals of late option requests: a few bytes, sent without waiting.
  if (!reply.empty() && socket_.SendAll(reply, 0) == TcpSocket::Sent::Failed) MarkClosed();
}

void NetworkSerialPort::MarkClosed() {
  // Both sending and reading can end up here; the first call wins, so the event is reported once.
  if (closed_) return;
  closed_ = true;
  if (!events_) return;
  const bool midCommand = telnet_ && telnet_->InsideCommand();
  events_(midCommand ? "connection dropped inside a telnet command" : "connection dropped");
}

}  // namespace tolvane::network
