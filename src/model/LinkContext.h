#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ShortText.h"
#include "model/ContextMutex.h"
#include "model/LinkStates.h"
#include "model/RequestRecord.h"
#include "model/ThreadSafety.h"
#include "serial/SerialPort.h"

namespace tolvane {

// The one record the dialog (UI thread) and the worker share. Every field, and the dialog's
// bound texts kept here, is read and written under `mutex`, held only for the access itself:
// never across a pause, a warning box or a control operation. Clang's thread-safety analysis
// checks every access against the annotations.
struct LinkContext {
  LinkContext();
  ~LinkContext();
  LinkContext(const LinkContext&) = delete;
  LinkContext& operator=(const LinkContext&) = delete;

  mutable ContextMutex mutex;

  std::unique_ptr<SerialPort> hPort TOLVANE_GUARDED_BY(mutex);  // valid only while portOpen
  bool portOpen TOLVANE_GUARDED_BY(mutex) = false;
  bool readAll TOLVANE_GUARDED_BY(mutex) = false;
  bool fixedMode TOLVANE_GUARDED_BY(mutex) = false;
  bool compactModel TOLVANE_GUARDED_BY(mutex) = false;
  PendingOp pendingOp TOLVANE_GUARDED_BY(mutex) = OP_NONE;
  RxState rxState TOLVANE_GUARDED_BY(mutex) = RX_IDLE;
  // Counts requests started, so the worker can give each one a fresh silence window.
  std::uint64_t requestSerial TOLVANE_GUARDED_BY(mutex) = 0;
  // Counts closes of the port, so the worker can tell that an answer it read before a Close
  // no longer belongs to a request in force.
  std::uint64_t portCloses TOLVANE_GUARDED_BY(mutex) = 0;
  int reqPower TOLVANE_GUARDED_BY(mutex) = 0;
  int reqBand TOLVANE_GUARDED_BY(mutex) = 0;
  int reqUartBaud TOLVANE_GUARDED_BY(mutex) = 0;
  int reqBandwidthIndex TOLVANE_GUARDED_BY(mutex) = 0;
  int reqWorkMode TOLVANE_GUARDED_BY(mutex) = 0;
  ShortText keyText TOLVANE_GUARDED_BY(mutex);
  ShortText fixedFreqText TOLVANE_GUARDED_BY(mutex);
  int band TOLVANE_GUARDED_BY(mutex) = 0;          // 0: not learnt yet, else 1 to 3
  int bandwidthMHz TOLVANE_GUARDED_BY(mutex) = 0;  // 0: not learnt yet, else 3, 5, 10, 20
  std::vector<PortInfo> ports TOLVANE_GUARDED_BY(mutex);
  int portCount() const TOLVANE_REQUIRES(mutex) { return static_cast<int>(ports.size()); }

  // The dialog's bound texts.
  std::string logText TOLVANE_GUARDED_BY(mutex);
  std::string codeText TOLVANE_GUARDED_BY(mutex);
  std::string fixedFreqSel TOLVANE_GUARDED_BY(mutex);

  // The engine's records of finished requests, oldest first; only the last kKeptRecords
  // are kept. Observers remember the last serial they saw and ask for what came after it.
  static constexpr size_t kKeptRecords = 64;
  std::vector<RequestRecord> records TOLVANE_GUARDED_BY(mutex);
  std::uint64_t lastRecordSerial TOLVANE_GUARDED_BY(mutex) = 0;
  // Appends `record` with the next serial.
  void AddRecord(RequestRecord record) TOLVANE_REQUIRES(mutex);

  // Readers for code that only needs a copy: each takes the lock once and returns the fields
  // together, as they stood at one moment.
  struct Learnt {
    int band = 0;
    int bandwidthMHz = 0;
  };
  Learnt LearntSettings() const TOLVANE_EXCLUDES(mutex);
  struct Progress {
    RxState rxState = RX_IDLE;
    PendingOp pendingOp = OP_NONE;
    bool readAll = false;
  };
  Progress RequestProgress() const TOLVANE_EXCLUDES(mutex);
  bool IsPortOpen() const TOLVANE_EXCLUDES(mutex);
  bool IsCompactModel() const TOLVANE_EXCLUDES(mutex);
  bool IsFixedMode() const TOLVANE_EXCLUDES(mutex);
  std::string LogText() const TOLVANE_EXCLUDES(mutex);
  // The records kept whose serial is above `serial`, oldest first.
  std::vector<RequestRecord> RecordsAfter(std::uint64_t serial) const TOLVANE_EXCLUDES(mutex);
  std::uint64_t LastRecordSerial() const TOLVANE_EXCLUDES(mutex);

  // Clears portOpen and closes the port, in the caller's hold.
  void ClosePort() TOLVANE_REQUIRES(mutex);
  // Clears what was learnt about the module when the port closes. compactModel, readAll,
  // rxState, pendingOp, the port list and the bound texts stay: the code and the channel
  // chosen may be carried over to the next module.
  void ResetOnClose() TOLVANE_REQUIRES(mutex);

  // Appends `text` exactly as given to logText (taking the lock), then requests a refresh.
  void AppendLog(std::string_view text) TOLVANE_EXCLUDES(mutex);

  // Requests a refresh of the log window; never waits. Until a poster is set, and after it
  // has been cleared, requests are dropped. The poster is set, cleared and called under a
  // lock of its own: once SetRefreshPoster returns, the old poster is neither running nor
  // called again, whichever thread was posting. It runs without the context lock, so it may
  // take it.
  void PostRefresh() const TOLVANE_EXCLUDES(mutex, posterMutex_);
  void SetRefreshPoster(std::function<void()> poster) TOLVANE_EXCLUDES(posterMutex_);

 private:
  mutable ContextMutex posterMutex_;
  std::function<void()> refreshPoster_ TOLVANE_GUARDED_BY(posterMutex_);
};

}  // namespace tolvane
