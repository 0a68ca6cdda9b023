#pragma once

#include "protocol/LinkEngine.h"

namespace tolvane {

// Lets tests and the fuzzer put the engine's own flags where a case needs them.
class LinkEngineAccess {
 public:
  static void SetChainOk(LinkEngine& engine, bool chainOk) { engine.chainOk_ = chainOk; }
  static void SetSilentPolls(LinkEngine& engine, int silentPolls) {
    engine.silentPolls_ = silentPolls;
  }
};

}  // namespace tolvane
