/*
 * Keeps a small state machine for each option code in each direction and decides how a telnet
 * request is answered. Offers marks the wanted options as Offered; Receive picks the side that a
 * verb speaks about, and Request applies the change there. A reply is produced for a change that
 * our own offer has not already announced, and for the first refusal of an unwanted option.
 */
#include "serial/network/OptionNegotiation.h"

#include "serial/network/TelnetCodes.h"
#include "serial/network/TelnetEncoder.h"

namespace tolvane::telnet {

OptionNegotiation::OptionNegotiation(std::initializer_list<std::uint8_t> ours,
                                     std::initializer_list<std::uint8_t> theirs) {
  for (std::uint8_t option : ours) ours_[option].wanted = true;
  for (std::uint8_t option : theirs) theirs_[option].wanted = true;
}

std::string OptionNegotiation::Offers() {
  std::string offers;
  // An int counter, because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int option = 0; option < 256; ++option) {
    const auto code = static_cast<std::uint8_t>(option);
    if (ours_[code].wanted && ours_[code].state == State::Off) {
      ours_[code].state = State::Offered;
      offers += OptionMessage(kWill, code);
    }
    if (theirs_[code].wanted && theirs_[code].state == State::Off) {
      theirs_[code].state = State::Offered;
      offers += OptionMessage(kDo, code);
    }
  }
  return offers;
}

OptionNegotiation::Outcome OptionNegotiation::Receive(std::uint8_t verb, std::uint8_t option) {
  switch (verb) {
    // DO and DONT speak about what this end does, WILL and WONT about what the server does, so
    // each pair has its own table and answering verbs.
    case kDo: return Request(ours_[option], true, option, kWill, kWont);
    case kDont: return Request(ours_[option], false, option, kWill, kWont);
    case kWill: return Request(theirs_[option], true, option, kDo, kDont);
    case kWont: return Request(theirs_[option], false, option, kDo, kDont);
    default: return {};
  }
}

OptionNegotiation::Outcome OptionNegotiation::Request(Side& side, bool on, std::uint8_t option,
                                                      std::uint8_t yes, std::uint8_t no) {
  if (on) {
    if (side.state == State::On) return {};
    // The server is answering our offer, so no reply is due: after our WILL, a DO gives On and
    // Agreed, and a second DO finds On and changes nothing.
    if (side.state == State::Offered) {
      side.state = State::On;
      return {{}, Change::Agreed};
    }
    // Reached from Off, also after a refused offer, so the server can still turn a wanted option
    // on later.
    if (side.wanted) {
      side.state = State::On;
      return {OptionMessage(yes, option), Change::Agreed};
    }
    if (side.refusalSent) return {};
    side.refusalSent = true;
    return {OptionMessage(no, option), Change::RefusedByUs};
  }
  if (side.state == State::On) {
    side.state = State::Off;
    return {OptionMessage(no, option), Change::SwitchedOff};
  }
  if (side.state == State::Offered) {
    side.state = State::Off;
    return {{}, Change::Refused};
  }
  return {};
}

}  // namespace tolvane::telnet
