#include "module-sim/LineOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "module-sim/AnswerShaping.h"

namespace tolvane {

namespace {
constexpr size_t kJunkChunk = 4096;
}

LineOutput::Clock::time_point LineOutput::Send(std::string bytes, Clock::time_point due) {
  if (bytes.empty()) return std::max(due, lastDue_);
  return Queue({due, std::move(bytes), 0, 0});
}

LineOutput::Clock::time_point LineOutput::SendJunk(size_t count, Clock::time_point due) {
  if (count == 0) return std::max(due, lastDue_);
  return Queue({due, {}, count, 0});
}

LineOutput::Clock::time_point LineOutput::Queue(Piece piece) {
  piece.due = std::max(piece.due, lastDue_);
  lastDue_ = piece.due;
  pieces_.push_back(std::move(piece));
  return lastDue_;
}

void LineOutput::EndAnswer() {
  if (!pieces_.empty()) pieces_.back().endsAnswer = true;
}

void LineOutput::Pump(int fd, Clock::time_point now) {
  while (!pieces_.empty() && pieces_.front().due <= now) {
    if (!WriteFront(fd)) return;
  }
}

bool LineOutput::WriteFront(int fd) {
  Piece& piece = pieces_.front();
  const size_t total = piece.junk != 0 ? piece.junk : piece.bytes.size();
  std::string junk;
  const char* data = piece.bytes.data() + std::min(piece.sent, piece.bytes.size());
  size_t length = total - piece.sent;
  if (piece.junk != 0) {
    length = std::min(length, kJunkChunk);
    junk = JunkBytes(length, piece.sent);
    data = junk.data();
  }
  const ssize_t written = write(fd, data, length);
  if (written < 0) {
    if (errno == EINTR) return true;
    return false;  // EAGAIN: the line is full for now; anything else: it is going away
  }
  piece.sent += static_cast<size_t>(written);
  if (piece.sent == total) {
    if (piece.endsAnswer) ++answersWritten_;
    pieces_.pop_front();
  }
  return written > 0;
}

std::optional<LineOutput::Clock::time_point> LineOutput::NextDue() const {
  if (pieces_.empty()) return std::nullopt;
  return pieces_.front().due;
}

bool LineOutput::Blocked(Clock::time_point now) const {
  return !pieces_.empty() && pieces_.front().due <= now;
}

void LineOutput::Clear() {
  pieces_.clear();
  lastDue_ = {};
}

}  // namespace tolvane
