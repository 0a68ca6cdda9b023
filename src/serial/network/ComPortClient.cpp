/*
 * Turns bytes from a telnet server into answers to send back, serial data, and the phase the open
 * has reached. Receive lends its two output strings to the callbacks that the decoder makes while
 * it is fed. An agreed option moves the phase from AwaitingAgreement to AwaitingRate, and a
 * matching rate reply moves it on to Open; a refusal at either step ends the session. The offers
 * from Start have to go out first, since the server's agreement answers them.
 */
#include "serial/network/ComPortClient.h"

#include <utility>

#include "serial/network/TelnetCodes.h"
#include "serial/network/TelnetEncoder.h"

namespace tolvane::telnet {
namespace {

std::string OptionName(std::uint8_t option) {
  switch (option) {
    case kOptionBinary: return "BINARY";
    case kOptionSuppressGoAhead: return "SUPPRESS-GO-AHEAD";
    case kOptionComPort: return "COM-PORT-OPTION";
    default: return "option " + std::to_string(option);
  }
}

const char* VerbName(std::uint8_t verb) {
  switch (verb) {
    case kWill: return "WILL";
    case kWont: return "WONT";
    case kDo: return "DO";
    default: return "DONT";
  }
}

const char* ChangeText(OptionNegotiation::Change change) {
  switch (change) {
    case OptionNegotiation::Change::Agreed: return "agreed";
    case OptionNegotiation::Change::Refused: return "refused by the server";
    case OptionNegotiation::Change::RefusedByUs: return "refused";
    case OptionNegotiation::Change::SwitchedOff: return "switched off";
    case OptionNegotiation::Change::None: break;
  }
  return "";
}

}  // namespace

ComPortClient::ComPortClient(std::uint32_t baud, PortEventSink events)
    : baud_(baud),
      events_(std::move(events)),
      options_({kOptionBinary, kOptionSuppressGoAhead, kOptionComPort},
               {kOptionBinary, kOptionSuppressGoAhead}) {}

std::string ComPortClient::Start() { return options_.Offers(); }

void ComPortClient::Receive(std::string_view bytes, std::string& reply, std::string& data) {
  if (Failed()) return;  // the open is over: the server gets nothing more from this session
  // The callbacks write through these pointers, which are set just while Feed runs; outside it
  // they are null.
  reply_ = &reply;
  data_ = &data;
  decoder_.Feed(bytes, *this);
  reply_ = nullptr;
  data_ = nullptr;
}

bool ComPortClient::Failed() const {
  return phase_ == Phase::NotComPortServer || phase_ == Phase::RateRefused;
}

void ComPortClient::OnData(std::string_view bytes) {
  if (phase_ == Phase::Open) {
    data_->append(bytes);
    return;
  }
  // Cannot wrap below zero, as each append takes at most the room left: with 250 bytes kept and 20
  // coming, room is 6 and the other 14 are dropped.
  const size_t room = kMaxTextBeforeOpen - textBeforeOpen_.size();
  textBeforeOpen_.append(bytes.substr(0, room));
}

void ComPortClient::OnOption(std::uint8_t verb, std::uint8_t option) {
  // Receive checks this too, but one Feed can carry more options after the one that ended the
  // open, and those must not be answered.
  if (Failed()) return;
  OptionNegotiation::Outcome outcome = options_.Receive(verb, option);
  reply_->append(outcome.reply);
  if (outcome.change == OptionNegotiation::Change::None) return;
  Tell(std::string(VerbName(verb)) + " " + OptionName(option) + " from the server: " +
       ChangeText(outcome.change));
  // COM-PORT-OPTION is wanted on our side alone, so DO and DONT decide the open; a WILL for it is
  // refused without touching the phase.
  if (option == kOptionComPort && (verb == kDo || verb == kDont)) {
    OnComPortAgreement(outcome.change);
  }
}

void ComPortClient::OnComPortAgreement(OptionNegotiation::Change change) {
  if (phase_ != Phase::AwaitingAgreement) return;  // later changes do not undo the open
  if (change == OptionNegotiation::Change::Agreed) {
    phase_ = Phase::AwaitingRate;
    reply_->append(ComPortRateMessage(baud_));
    Tell("asking for " + std::to_string(baud_) + " baud");
  } else {
    phase_ = Phase::NotComPortServer;
  }
}

void ComPortClient::OnSubnegotiation(std::uint8_t option, std::string_view value, bool cut) {
  constexpr std::uint8_t kRateReply = comport::kSetBaudRate + comport::kServerReplyOffset;
  // One command byte and four rate bytes make 5. Anything else is ignored, and so is a rate reply
  // in another phase: a repeat after the open leaves confirmedRate_ alone.
  const bool rateReply = option == kOptionComPort && !cut && value.size() == 5 &&
                         static_cast<std::uint8_t>(value[0]) == kRateReply;
  if (rateReply && phase_ == Phase::AwaitingRate) OnRateReply(RateFromBytes(value.substr(1)));
}

void ComPortClient::OnRateReply(std::uint32_t rate) {
  // Stored before the comparison so that a failure can name the rate: asked for 115200 and told
  // 9600, the phase becomes RateRefused and confirmedRate() gives 9600.
  confirmedRate_ = rate;
  if (rate != baud_) {
    phase_ = Phase::RateRefused;
    Tell("the server set " + std::to_string(rate) + " baud");
    return;
  }
  phase_ = Phase::Open;
  reply_->append(LineSettings());
  Tell("the server confirmed " + std::to_string(rate) + " baud");
  Tell("setting 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS off");
}

std::string ComPortClient::LineSettings() {
  using namespace comport;
  return ComPortMessage(kSetDataSize, std::uint8_t{8}) +
         ComPortMessage(kSetParity, kParityNone) + ComPortMessage(kSetStopSize, kStopBitsOne) +
         ComPortMessage(kSetControl, kControlNoFlowControl) +
         ComPortMessage(kSetControl, kControlDtrOff) +
         ComPortMessage(kSetControl, kControlRtsOff) +
         ComPortMessage(kPurgeData, kPurgeServerReceiveBuffer);
}

void ComPortClient::Tell(const std::string& line) const {
  if (events_) events_(line);
}

}  // namespace tolvane::telnet
