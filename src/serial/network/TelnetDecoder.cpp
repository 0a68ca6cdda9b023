/*
 * Splits a telnet stream into data, option requests and subnegotiations with a state machine. Feed
 * hands plain data over in whole runs and passes an IAC and the command bytes after it to Step one
 * at a time, until the state is Data again. The verb, option and partial value live in members, so
 * a sequence may be split between calls.
 */
#include "serial/network/TelnetDecoder.h"

#include "serial/network/TelnetCodes.h"

namespace tolvane::telnet {

void TelnetDecoder::Feed(std::string_view bytes, Handler& handler) {
  while (!bytes.empty()) {
    if (state_ == State::Data) {
      const size_t taken = TakeData(bytes, handler);
      bytes.remove_prefix(taken);
      // Nothing taken means an IAC is in front, which Step must consume or the loop would not
      // advance.
      if (taken > 0) continue;
    }
    Step(static_cast<std::uint8_t>(bytes.front()), handler);
    bytes.remove_prefix(1);
  }
}

size_t TelnetDecoder::TakeData(std::string_view bytes, Handler& handler) {
  const size_t run = bytes.find(static_cast<char>(kIac));
  const std::string_view data = bytes.substr(0, run);
  if (!data.empty()) handler.OnData(data);
  return data.size();
}

void TelnetDecoder::Step(std::uint8_t byte, Handler& handler) {
  switch (state_) {
    case State::Data:  // only an IAC reaches here
      state_ = State::Command;
      return;
    case State::Command:
      CommandByte(byte, handler);
      return;
    case State::OptionVerb:
      // The state is set before the callback, so InsideCommand is already false when the handler
      // runs.
      state_ = State::Data;
      handler.OnOption(verb_, byte);
      return;
    case State::SubOption:
      subOption_ = byte;
      subValue_.clear();
      subCut_ = false;
      state_ = State::SubValue;
      return;
    case State::SubValue:
      if (byte == kIac) {
        state_ = State::SubCommand;
      } else {
        KeepValueByte(byte);
      }
      return;
    case State::SubCommand:
      SubCommandByte(byte, handler);
      return;
  }
}

void TelnetDecoder::CommandByte(std::uint8_t byte, Handler& handler) {
  if (byte == kIac) {
    // FF FF in the stream is one data byte 0xFF, handed over on its own.
    state_ = State::Data;
    const char doubled = static_cast<char>(kIac);
    handler.OnData(std::string_view(&doubled, 1));
  } else if (byte >= kWill && byte <= kDont) {
    verb_ = byte;
    state_ = State::OptionVerb;
  } else if (byte == kSb) {
    state_ = State::SubOption;
  } else {
    state_ = State::Data;  // NOP, GA, a stray SE and the like mean nothing to a serial line
  }
}

void TelnetDecoder::SubCommandByte(std::uint8_t byte, Handler& handler) {
  if (byte == kIac) {
    KeepValueByte(byte);
    state_ = State::SubValue;
  } else if (byte == kSe) {
    state_ = State::Data;
    handler.OnSubnegotiation(subOption_, subValue_, subCut_);
  } else {
    // A subnegotiation broken off by another command: drop it and take the command.
    state_ = State::Command;
    // In IAC SB 44 1 IAC WILL 0 the unfinished value is not reported, but WILL with option 0 is.
    CommandByte(byte, handler);
  }
}

void TelnetDecoder::KeepValueByte(std::uint8_t byte) {
  if (subValue_.size() < kMaxSubnegotiation) {
    subValue_.push_back(static_cast<char>(byte));
  } else {
    // Excess bytes are dropped without leaving the state, so the closing IAC SE is still
    // recognised.
    subCut_ = true;
  }
}

}  // namespace tolvane::telnet
