#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

// The telnet option states of both sides. Options this end wants are offered and accepted;
// any other is refused once. A request for the state an option is already in is not answered,
// so two ends can never keep answering each other.
namespace tolvane::telnet {

class OptionNegotiation {
 public:
  enum class Change {
    None,          // nothing changed; nothing to say
    Agreed,        // an option is on now
    Refused,       // the server turned down our offer
    RefusedByUs,   // the server asked for an option we do not take
    SwitchedOff,   // an option that was on is off now
  };
  struct Outcome {
    std::string reply;  // what goes back, possibly nothing
    Change change = Change::None;
  };

  // `ours`: options this end offers to do (WILL); `theirs`: options it asks the server to do.
  OptionNegotiation(std::initializer_list<std::uint8_t> ours,
                    std::initializer_list<std::uint8_t> theirs);

  // The opening offers: WILL for each of ours, DO for each of theirs.
  std::string Offers();
  // Answers a WILL, WONT, DO or DONT from the server.
  Outcome Receive(std::uint8_t verb, std::uint8_t option);

  bool OursOn(std::uint8_t option) const { return ours_[option].state == State::On; }
  bool TheirsOn(std::uint8_t option) const { return theirs_[option].state == State::On; }

 private:
  enum class State : std::uint8_t { Off, Offered, On };
  struct Side {
    State state = State::Off;
    bool wanted = false;
    bool refusalSent = false;
  };

  // A request to turn an option of `side` on (`on`) or off; `yes` and `no` are the verbs that
  // answer it.
  static Outcome Request(Side& side, bool on, std::uint8_t option, std::uint8_t yes,
                         std::uint8_t no);

  std::array<Side, 256> ours_{};
  std::array<Side, 256> theirs_{};
};

}  // namespace tolvane::telnet
