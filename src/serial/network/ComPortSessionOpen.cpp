/*
 * Drives the telnet client over a connected socket until the serial line is open, refused, timed
 * out or cut off. The loop checks the client's phase, waits for the socket within the time left,
 * then passes what arrived to the client and sends its answers. Failures are told apart by how far
 * the client came and by any text the server sent before the open. The client stays with the
 * caller, so its decoder state carries on into the open session.
 */
#include <string>

#include "serial/network/Deadline.h"
#include "serial/network/RefusalText.h"
#include "serial/network/SessionOpen.h"
#include "serial/network/TcpConnect.h"

namespace tolvane::network {
namespace {

using Phase = telnet::ComPortClient::Phase;

constexpr char kNotComPortServer[] = "not an RFC 2217 server";

OpenResult Opened() { return {OpenStatus::Opened, OpenProblem::None}; }

OpenResult Failure(OpenProblem problem, std::string detail) {
  OpenResult result;
  result.problem = problem;
  result.detail = std::move(detail);
  return result;
}

// Sets ConfigFailed, while Failure leaves the status at OpenResult's default: here the server took
// the option, but the line did not get its rate.
OpenResult RateFailure(std::string detail) {
  OpenResult result = Failure(OpenProblem::RateRefused, std::move(detail));
  result.status = OpenStatus::ConfigFailed;
  return result;
}

// Sets `result` and says true once the client's phase ends the open, either way.
bool Finished(const telnet::ComPortClient& client, OpenResult& result) {
  switch (client.phase()) {
    case Phase::Open: result = Opened(); return true;
    case Phase::NotComPortServer: result = Failure(OpenProblem::Other, kNotComPortServer); return true;
    case Phase::RateRefused:
      result = RateFailure("the server set " + std::to_string(client.confirmedRate()) +
                           " baud instead of " + std::to_string(client.baud()));
      return true;
    default: return false;
  }
}

OpenResult TimedOut(const telnet::ComPortClient& client, int replyTimeoutMs) {
  if (client.phase() == Phase::AwaitingRate) {
    return RateFailure("no reply to " + std::to_string(client.baud()) + " baud within " +
                       DurationText(replyTimeoutMs));
  }
  const std::string& text = client.textBeforeOpen();
  // The connection still stands, so the text may be mere noise and counts just when it is a known
  // refusal; ClosedBeforeOpen takes any non-empty first line.
  if (IsKnownRefusal(text)) return RefusalResult(text);
  return Failure(OpenProblem::Other, kNotComPortServer);
}

OpenResult ClosedBeforeOpen(const telnet::ComPortClient& client) {
  const std::string& text = client.textBeforeOpen();
  if (!FirstLine(text).empty()) return RefusalResult(text);
  return Failure(OpenProblem::Other, "the server closed the connection");
}

// Feeds the client what came and sends its answers; false when the connection is gone.
bool Exchange(TcpSocket& socket, telnet::ComPortClient& client, int replyTimeoutMs) {
  char chunk[4096];
  size_t size = 0;
  const TcpSocket::Received received = socket.Receive(chunk, sizeof chunk, size);
  if (received == TcpSocket::Received::Closed) return false;
  if (received == TcpSocket::Received::Nothing) return true;
  std::string reply;
  std::string dropped;  // data before the open: another rate's, or an earlier session's
  client.Receive(std::string_view(chunk, size), reply, dropped);
  // A reply that did not go out whole counts as a lost connection, even if the client has just
  // reached Open, because the server then lacks some line settings.
  return reply.empty() || socket.SendAll(reply, replyTimeoutMs) == TcpSocket::Sent::All;
}

}  // namespace

OpenResult OpenComPortSession(TcpSocket& socket, std::uint32_t baud,
                              const NetworkOpenOptions& options,
                              std::unique_ptr<telnet::ComPortClient>& client) {
  client = std::make_unique<telnet::ComPortClient>(baud, options.events);
  if (socket.SendAll(client->Start(), options.replyTimeoutMs) != TcpSocket::Sent::All) {
    return Failure(OpenProblem::Other, "the server closed the connection");
  }
  // Each phase, the agreement and the rate's reply, has the whole reply time to itself.
  Phase waitingFor = client->phase();
  Clock::time_point deadline = DeadlineAfter(options.replyTimeoutMs);
  for (;;) {
    OpenResult result;
    if (Finished(*client, result)) return result;
    // With 3000 ms, an agreement after 2900 ms gives the rate reply until about 5900 ms; without
    // the new deadline it would have 100 ms.
    if (client->phase() != waitingFor) {
      waitingFor = client->phase();
      deadline = DeadlineAfter(options.replyTimeoutMs);
    }
    const int left = MillisecondsLeft(deadline);
    // Comes after the phase check, so a reply handled just in time wins over the timeout. A wait
    // that ends without data loops back to here.
    if (left == 0) return TimedOut(*client, options.replyTimeoutMs);
    if (!socket.WaitReadable(left)) continue;
    if (!Exchange(socket, *client, options.replyTimeoutMs)) {
      const OpenResult closed = ClosedBeforeOpen(*client);
      Tell(options.events, "the server closed the connection" +
                        (closed.detail.empty() ? "" : ": " + closed.detail));
      return closed;
    }
  }
}

}  // namespace tolvane::network
