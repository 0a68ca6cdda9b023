#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Splits a telnet byte stream into data, option requests and subnegotiations. Its state
// carries over between calls, so a command or a subnegotiation may be cut anywhere.
namespace tolvane::telnet {

class TelnetDecoder {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
    // Data bytes, with doubled 0xFF already undone; never empty.
    virtual void OnData(std::string_view bytes) = 0;
    // WILL, WONT, DO or DONT and its option.
    virtual void OnOption(std::uint8_t verb, std::uint8_t option) = 0;
    // A whole subnegotiation: its option and its value, 0xFF undoubled. A value longer than
    // kMaxSubnegotiation keeps its first bytes and says so.
    virtual void OnSubnegotiation(std::uint8_t option, std::string_view value, bool cut) = 0;
  };

  // Far longer than any COM-PORT-OPTION message; bounds what an endless one can take.
  static constexpr size_t kMaxSubnegotiation = 64;

  // Hands `handler` everything complete in `bytes`, in order, and keeps the unfinished rest.
  void Feed(std::string_view bytes, Handler& handler);

  // True while a command or a subnegotiation has begun and not ended.
  bool InsideCommand() const { return state_ != State::Data; }

 private:
  enum class State { Data, Command, OptionVerb, SubOption, SubValue, SubCommand };

  // Consumes the data run at the front of `bytes` (up to an IAC) and hands it over.
  size_t TakeData(std::string_view bytes, Handler& handler);
  void Step(std::uint8_t byte, Handler& handler);
  void CommandByte(std::uint8_t byte, Handler& handler);
  void SubCommandByte(std::uint8_t byte, Handler& handler);
  void KeepValueByte(std::uint8_t byte);

  State state_ = State::Data;
  std::uint8_t verb_ = 0;
  std::uint8_t subOption_ = 0;
  std::string subValue_;
  bool subCut_ = false;
};

}  // namespace tolvane::telnet
