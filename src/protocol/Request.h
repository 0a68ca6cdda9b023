#pragma once

#include <string>
#include <string_view>

#include "model/LinkContext.h"
#include "protocol/LinkEngine.h"

namespace tolvane {

struct Request;

// What silence while waiting for a request's answer leads to.
enum class AfterSilence {
  EndRequest,  // back to idle
  NextRead,    // during a read-all chain the next read goes out, else back to idle
  EndChain,    // the last read: the chain ends without "ATE", the module stays in config mode
};

// A request's part in the read-all chain (the rows that have one are the chain, in table
// order), and when its answer lets a running chain go on.
enum class InChain {
  No,
  Continues,           // whatever the answer
  ContinuesIfChainOk,  // only once some answer has set chainOk
  SetsChainOk,         // sets chainOk first, so whatever the answer
};

// The text that completes a command from the values stored in the context. Called with
// ctx.mutex held.
using CommandValue = std::string (*)(const LinkContext& ctx);

// Judges the answer to a request's command.
using AnswerHandler = void (LinkEngine::*)(const Request& request, std::string_view answer);

// Everything that makes one request, as one row of the request table (RequestTable.h).
struct Request {
  PendingOp op;
  RxState state;             // what the worker waits in once the command is out
  std::string_view command;  // sent as it is, or completed by `value`
  CommandValue value = nullptr;
  // A set's value once the module acknowledged it, as its record carries it (RequestRecord);
  // none: the command's value.
  CommandValue learnt = nullptr;
  AnswerHandler answer = nullptr;
  InChain chain = InChain::No;
  std::string_view done{};     // the answer's success line
  std::string_view failed{};   // the answer's failure line; none when every answer succeeds
  std::string_view silence{};  // logged when the module stays silent
  AfterSilence afterSilence = AfterSilence::EndRequest;
};

}  // namespace tolvane
