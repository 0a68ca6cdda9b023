#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serial/NetworkPort.h"
#include "serial/network/OptionNegotiation.h"
#include "serial/network/TelnetDecoder.h"

// The client side of a telnet COM-PORT-OPTION session, without a socket: it takes what the
// server sent and says what to send back, which data bytes the line delivered, and how far
// the open has come. Time belongs to the caller, which gives up on a phase that lasts too long.
namespace tolvane::telnet {

class ComPortClient : private TelnetDecoder::Handler {
 public:
  enum class Phase {
    AwaitingAgreement,  // the options are offered; the server has not taken COM-PORT-OPTION
    AwaitingRate,       // the rate is asked for; its reply has not come
    Open,               // the line is set up: data flows
    NotComPortServer,   // the server refused COM-PORT-OPTION
    RateRefused,        // the server applied another rate than the one asked for
  };

  // A text received before the open is kept up to this many bytes: a refusal is one line.
  static constexpr size_t kMaxTextBeforeOpen = 256;

  ComPortClient(std::uint32_t baud, PortEventSink events);

  // The opening offers, to be sent first.
  std::string Start();
  // Takes bytes from the server. Appends to `reply` what must go back to it, and to `data`
  // the data bytes once the line is open (earlier ones are kept as the text before the open).
  void Receive(std::string_view bytes, std::string& reply, std::string& data);

  Phase phase() const { return phase_; }
  std::uint32_t baud() const { return baud_; }
  // The rate the server said it applied; 0 until it said one.
  std::uint32_t confirmedRate() const { return confirmedRate_; }
  // Data bytes that came before the open: a server's refusal, or noise from an earlier session.
  const std::string& textBeforeOpen() const { return textBeforeOpen_; }
  // Whether the server stopped inside a command or a subnegotiation.
  bool InsideCommand() const { return decoder_.InsideCommand(); }

 private:
  void OnData(std::string_view bytes) override;
  void OnOption(std::uint8_t verb, std::uint8_t option) override;
  void OnSubnegotiation(std::uint8_t option, std::string_view value, bool cut) override;

  // Whether the open has failed; nothing more is answered then.
  bool Failed() const;
  void OnComPortAgreement(OptionNegotiation::Change change);
  void OnRateReply(std::uint32_t rate);
  // The line settings that follow the confirmed rate; their replies are not waited for.
  static std::string LineSettings();
  void Tell(const std::string& line) const;

  std::uint32_t baud_;
  PortEventSink events_;
  TelnetDecoder decoder_;
  OptionNegotiation options_;
  Phase phase_ = Phase::AwaitingAgreement;
  std::uint32_t confirmedRate_ = 0;
  std::string textBeforeOpen_;
  // Where the handler's output goes during Receive.
  std::string* reply_ = nullptr;
  std::string* data_ = nullptr;
};

}  // namespace tolvane::telnet
