/*
 * Holds outgoing bytes as a queue of timed pieces and writes them to a descriptor as they fall
 * due. Sending fixes each piece's start and end times; a caller then runs Pump repeatedly, using
 * NextDue to know when to come back.
 */
#include "module-sim/LineOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "module-sim/AnswerShaping.h"

namespace tolvane {

namespace {
constexpr size_t kJunkChunk = 4096;
}

size_t LineOutput::Piece::DueBy(Clock::time_point now) const {
  if (now < due) return 0;
  if (pace == Pace::zero()) return size();
  // Division rounds down, so a byte counts once its whole time has passed: at 1 ms a byte, 2.5 ms
  // after the start gives 2.
  const auto arrived = static_cast<size_t>((now - due) / pace);
  return std::min(arrived, size());
}

LineOutput::Clock::time_point LineOutput::Send(std::string bytes, Clock::time_point due,
                                               Pace pace) {
  if (bytes.empty()) return std::max(due, lastEnd_);
  return Queue({.due = due, .bytes = std::move(bytes), .pace = pace});
}

LineOutput::Clock::time_point LineOutput::SendJunk(size_t count, Clock::time_point due) {
  if (count == 0) return std::max(due, lastEnd_);
  return Queue({.due = due, .junk = count});
}

LineOutput::Clock::time_point LineOutput::Queue(Piece piece) {
  // Starting no earlier than the previous end keeps pieces from overlapping, even when a later one
  // asks for an earlier time.
  piece.due = std::max(piece.due, lastEnd_);
  lastEnd_ = piece.due + piece.pace * static_cast<long long>(piece.size());
  pieces_.push_back(std::move(piece));
  return lastEnd_;
}

void LineOutput::EndAnswer() {
  // This has to come before Pump removes the piece, or the mark is lost.
  if (!pieces_.empty()) pieces_.back().endsAnswer = true;
}

void LineOutput::Pump(int fd, Clock::time_point now) {
  full_ = false;
  while (!pieces_.empty()) {
    Piece& piece = pieces_.front();
    const size_t due = piece.DueBy(now);
    if (piece.sent < due) {
      if (!WriteFront(fd, due - piece.sent)) {
        full_ = true;
        return;
      }
      continue;
    }
    if (piece.sent < piece.size()) return;  // the rest is not due yet
    if (piece.endsAnswer) ++answersWritten_;
    pieces_.pop_front();
  }
}

bool LineOutput::WriteFront(int fd, size_t count) {
  Piece& piece = pieces_.front();
  std::string junk;
  // A junk piece has no bytes of its own while its sent count grows, so the offset is capped to
  // stay inside the string.
  const char* data = piece.bytes.data() + std::min(piece.sent, piece.bytes.size());
  if (piece.junk != 0) {
    count = std::min(count, kJunkChunk);
    junk = JunkBytes(count, piece.sent);
    data = junk.data();
  }
  const ssize_t written = write(fd, data, count);
  // An interrupted write reports success with nothing sent, which makes Pump try again at once.
  if (written < 0) return errno == EINTR;  // EAGAIN: the line is full for now
  piece.sent += static_cast<size_t>(written);
  return static_cast<size_t>(written) == count;
}

std::optional<LineOutput::Clock::time_point> LineOutput::NextDue() const {
  if (pieces_.empty()) return std::nullopt;
  const Piece& front = pieces_.front();
  // This is the time of the first unsent byte, which may already have passed when the line is
  // full.
  return front.due + front.pace * static_cast<long long>(front.sent + 1);
}

void LineOutput::Clear() {
  pieces_.clear();
  // Without this reset the next piece would wait for the end of pieces that were dropped.
  lastEnd_ = {};
  full_ = false;
}

}  // namespace tolvane
