#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tolvane {

// What the module sends, in order, each piece no earlier than its time. A piece goes out at a
// UART's pace (each byte reaches the PC one byte time after the one before it, as its stop bit
// ends) or all at once. A piece may be a run of junk that is produced as the line takes it, so
// that a flood costs no memory.
class LineOutput {
 public:
  using Clock = std::chrono::steady_clock;
  // How long one byte takes on the line; zero: the piece goes out at once.
  using Pace = std::chrono::nanoseconds;

  // Queues bytes to start at `due`, or once everything queued before has gone out if that is
  // later. Returns when the last of them will have gone out.
  Clock::time_point Send(std::string bytes, Clock::time_point due, Pace pace = Pace::zero());
  // Junk goes out as fast as the line takes it.
  Clock::time_point SendJunk(size_t count, Clock::time_point due);
  // The piece queued last ends an answer: it counts in answersWritten() once all of it is out.
  void EndAnswer();

  // Writes what is due at `now` to `fd` (non-blocking), as much as the line takes.
  void Pump(int fd, Clock::time_point now);

  // When the next byte falls due; empty when nothing is queued.
  std::optional<Clock::time_point> NextDue() const;
  // True while bytes that fell due wait for the line: at the last Pump it took less than was due.
  bool Full() const { return full_ && !pieces_.empty(); }

  // Drops what is queued; the answers already written stay counted.
  void Clear();
  size_t answersWritten() const { return answersWritten_; }

 private:
  struct Piece {
    Clock::time_point due;
    std::string bytes{};  // sent from `sent` on
    size_t junk = 0;    // when nonzero, a run of junk bytes instead of `bytes`
    size_t sent = 0;
    Pace pace{};
    bool endsAnswer = false;

    size_t size() const { return junk != 0 ? junk : bytes.size(); }
    // How many of its bytes have reached the PC's side by `now` at its pace.
    size_t DueBy(Clock::time_point now) const;
  };

  Clock::time_point Queue(Piece piece);
  // Writes up to `count` more bytes of the front piece; false when the line took fewer.
  bool WriteFront(int fd, size_t count);

  std::deque<Piece> pieces_;
  Clock::time_point lastEnd_{};
  size_t answersWritten_ = 0;
  bool full_ = false;
};

}  // namespace tolvane
