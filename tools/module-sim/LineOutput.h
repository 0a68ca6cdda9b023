#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tolvane {

// What the module sends, in order, each piece no earlier than its time. A piece may be a run
// of junk that is produced as the line takes it, so that a flood costs no memory.
class LineOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // Queues bytes for `due`, or for when everything queued before has gone if that is later.
  // Returns the time the piece was queued for.
  Clock::time_point Send(std::string bytes, Clock::time_point due);
  Clock::time_point SendJunk(size_t count, Clock::time_point due);
  // The piece queued last ends an answer: it counts in answersWritten() once all of it is out.
  void EndAnswer();

  // Writes what is due at `now` to `fd` (non-blocking), as much as the line takes.
  void Pump(int fd, Clock::time_point now);

  // When the next piece falls due; empty when nothing is queued.
  std::optional<Clock::time_point> NextDue() const;
  // True while a due piece waits for the line to take more.
  bool Blocked(Clock::time_point now) const;

  // Drops what is queued; the answers already written stay counted.
  void Clear();
  size_t answersWritten() const { return answersWritten_; }

 private:
  struct Piece {
    Clock::time_point due;
    std::string bytes;  // sent from `sent` on
    size_t junk = 0;    // when nonzero, a run of junk bytes instead of `bytes`
    size_t sent = 0;
    bool endsAnswer = false;
  };

  Clock::time_point Queue(Piece piece);
  // Writes some of the front piece; false when the line takes no more for now.
  bool WriteFront(int fd);

  std::deque<Piece> pieces_;
  Clock::time_point lastDue_{};
  size_t answersWritten_ = 0;
};

}  // namespace tolvane
