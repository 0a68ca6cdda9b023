#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/LinkContext.h"
#include "protocol/DialogOps.h"

namespace tolvane {

// Size of one read from the port.
inline constexpr size_t kReceiveCapacity = 1024;
// Consecutive empty polls after which silence is declared.
inline constexpr int kSilenceLimit = 15;

// UI thread: sends "+++" and puts the worker in wait for the module's confirmation with
// `op` pending. Callers store the values to send in `ctx` first.
void StartRequest(LinkContext& ctx, PendingOp op);

// Fills IDC_FIXED_FREQ with the channels for the learnt band and bandwidth, or warns which
// of the two must be read first and unchecks IDC_FIXED. Runs on either thread.
void BuildFixedFreqList(LinkContext& ctx, DialogOps& dialog);

// The worker's state machine. One call of PollOnce is one pass of the poll loop without its
// pause: read the port once, then dispatch the text on rxState or count silence. Tests call
// it directly; LinkWorker calls it every 100 ms.
class LinkEngine {
 public:
  LinkEngine(LinkContext& ctx, DialogOps& dialog);

  // What the worker does once when it starts: request a first refresh.
  void Start();
  void PollOnce();

  int silentPolls() const { return silentPolls_; }
  bool chainOk() const { return chainOk_; }

 private:
  // Implementation details are private to LinkEngine.cpp and its helpers.
  friend class LinkEngineAccess;

  LinkContext& ctx_;
  DialogOps& dialog_;
  std::array<char, kReceiveCapacity + 1> rx_{};
  int silentPolls_ = 0;
  bool chainOk_ = false;
  std::uint64_t seenSerial_ = 0;
};

}  // namespace tolvane
