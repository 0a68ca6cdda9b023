/*
 * Connects to a host by looking up its addresses and trying them in order, under one deadline that
 * is set before the lookup and shared by the attempts. Each attempt starts a non-blocking connect
 * and, if needed, waits for its outcome. The first success returns its socket, running out of time
 * ends the whole search, and another error moves on to the next address. When none connects, the
 * last error recorded becomes the reported failure.
 */
#include "serial/network/TcpConnect.h"

#include <chrono>
#include <utility>

#include "serial/network/AddressLookup.h"
#include "serial/network/Deadline.h"

namespace tolvane::network {
namespace {

Connection Failed(ConnectFailure failure, int systemError, std::string detail) {
  Connection connection;
  connection.failure = failure;
  connection.systemError = systemError;
  connection.detail = std::move(detail);
  return connection;
}

Connection FailedWithError(int error, int timeoutMs) {
  switch (platform::KindOf(error)) {
    case platform::ErrorKind::Refused:
      return Failed(ConnectFailure::Refused, error, "connection refused");
    case platform::ErrorKind::Unreachable:
      return Failed(ConnectFailure::Unreachable, error, "host unreachable");
    case platform::ErrorKind::TimedOut:
      return Failed(ConnectFailure::TimedOut, error,
                    "no connection within " + DurationText(timeoutMs));
    default: return Failed(ConnectFailure::Other, error, platform::ErrorText(error));
  }
}

// One address: the error of its connect (0: connected), or -1 when time ran out.
int ConnectOne(platform::Handle socket, const SocketAddress& address,
               Clock::time_point deadline) {
  if (platform::StartConnect(socket, address.bytes.data(), address.bytes.size()) == 0) return 0;
  const int error = platform::LastError();
  // WouldBlock means the connect goes on in the background; another error is final for this
  // address.
  if (platform::KindOf(error) != platform::ErrorKind::WouldBlock) return error;
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return -1;
    const int ready = platform::WaitFor(socket, platform::Readiness::Writable, left);
    // A failed connect counts as ready too, so the socket's own error decides the outcome.
    if (ready > 0) return platform::ConnectError(socket);
    if (ready == 0) return -1;
    const int waitError = platform::LastError();
    // An interrupted wait is repeated with only the time still left, so interruptions don't
    // stretch the limit.
    if (platform::KindOf(waitError) != platform::ErrorKind::Interrupted) return waitError;
  }
}

}  // namespace

std::string DurationText(int milliseconds) {
  if (milliseconds % 1000 == 0) return std::to_string(milliseconds / 1000) + " s";
  return std::to_string(milliseconds) + " ms";
}

Connection ConnectTcp(const std::string& host, int port, int timeoutMs) {
  const Clock::time_point deadline = DeadlineAfter(timeoutMs);
  const std::string lateText = "no connection within " + DurationText(timeoutMs);
  const AddressLookup lookup = LookUpAddresses(host, port, timeoutMs);
  if (lookup.timedOut) return Failed(ConnectFailure::TimedOut, 0, lateText);
  if (lookup.notFound) return Failed(ConnectFailure::HostNotFound, 0, "host not found");
  if (lookup.addresses.empty()) return Failed(ConnectFailure::HostNotFound, 0, lookup.detail);
  int lastError = 0;
  for (const SocketAddress& address : lookup.addresses) {
    const platform::Handle handle = platform::OpenStream(address.family);
    if (handle == platform::kNoHandle) {
      lastError = platform::LastError();
      continue;
    }
    TcpSocket socket(handle);  // closes the handle unless it is handed out
    const int error = ConnectOne(handle, address, deadline);
    if (error == 0) {
      Connection connection;
      // The move leaves the local socket with kNoHandle, so its destructor does not close the
      // connection being returned.
      connection.socket = std::move(socket);
      return connection;
    }
    // A negative value is the time-out mark of ConnectOne; the deadline is shared, so later
    // addresses would have no time either.
    if (error < 0) return Failed(ConnectFailure::TimedOut, 0, lateText);
    lastError = error;
  }
  return FailedWithError(lastError, timeoutMs);
}

}  // namespace tolvane::network
