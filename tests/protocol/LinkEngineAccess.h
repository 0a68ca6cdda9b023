#pragma once

#include <string_view>

#include "protocol/LinkEngine.h"

namespace tolvane {

// Lets tests and the fuzzer put the engine's own flags where a case needs them.
class LinkEngineAccess {
 public:
  static void SetChainOk(LinkEngine& engine, bool chainOk) { engine.chainOk_ = chainOk; }
  static void SetSilentPolls(LinkEngine& engine, int silentPolls) {
    engine.silentPolls_ = silentPolls;
  }
  // Handles `text` as the answer the last poll read in `state`: what the worker does once the
  // poll has let go of the context lock, so a test may let the UI act in between.
  static void HandleLastRead(LinkEngine& engine, RxState state, std::string_view text) {
    engine.Dispatch(state, text);
  }
};

}  // namespace tolvane
