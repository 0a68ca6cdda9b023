#pragma once

#include <string>

#include "model/LinkContext.h"

// Copies of context fields the model has no reader for, each taken under the lock at one
// moment, so that tests never hold the lock while they compare.
namespace tolvane::testing {

// The dialog's bound texts other than the log.
struct BoundTexts {
  std::string code;
  std::string fixedFreq;
};
BoundTexts BoundTextsOf(const LinkContext& ctx);

// Whether the context holds a port object (it should only while the port is open).
bool HoldsPort(const LinkContext& ctx);
int PortCount(const LinkContext& ctx);

}  // namespace tolvane::testing
