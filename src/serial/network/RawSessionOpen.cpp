/*
 * Decides whether a raw TCP serial session counts as open by listening for a refusal until a
 * deadline. Silence or unrecognised text up to that limit means Opened; a known refusal line or a
 * close means failure. Text gathers across receives, since a line may arrive in pieces, and is
 * dropped on success.
 */
#include <algorithm>
#include <string>

#include "serial/network/Deadline.h"
#include "serial/network/RefusalText.h"
#include "serial/network/SessionOpen.h"

namespace tolvane::network {
namespace {

// A refusal is one short line; more than this is data, not a refusal.
constexpr size_t kMaxRefusal = 256;

OpenResult ClosedWithText(const std::string& text) {
  if (!FirstLine(text).empty()) return RefusalResult(text);
  OpenResult result;
  result.detail = "the server closed the connection";
  return result;
}

}  // namespace

OpenResult OpenRawSession(TcpSocket& socket, const NetworkOpenOptions& options) {
  const Clock::time_point deadline = DeadlineAfter(options.refusalWaitMs);
  std::string text;
  char chunk[1024];
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) break;
    if (!socket.WaitReadable(left)) continue;
    size_t size = 0;
    const TcpSocket::Received received = socket.Receive(chunk, sizeof chunk, size);
    if (received == TcpSocket::Received::Closed) return ClosedWithText(text);
    if (received == TcpSocket::Received::Data && text.size() < kMaxRefusal) {
      // With 250 bytes held and 20 received, only 6 are kept; later bytes are still read but
      // discarded.
      text.append(chunk, std::min(size, kMaxRefusal - text.size()));
    }
    if (IsKnownRefusal(text)) return RefusalResult(text);
  }
  return {OpenStatus::Opened, OpenProblem::None};
}

}  // namespace tolvane::network
