#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ShortText.h"
#include "serial/SerialPort.h"

namespace tolvane {

// What to send once the module has entered configuration mode.
enum PendingOp : int {
  OP_SET_POWER = 0,
  OP_SET_BAND = 1,
  OP_SET_UART_BAUD = 2,
  OP_SET_KEY = 3,
  OP_SET_BANDWIDTH = 5,
  OP_SET_HOPPING = 6,
  OP_SET_WORK_MODE = 7,
  OP_GET_POWER = 9,
  OP_GET_BAND = 10,
  OP_GET_UART_BAUD = 11,
  OP_GET_BANDWIDTH = 12,
  OP_GET_KEY = 13,
  OP_GET_HOPPING = 14,
  OP_GET_WORK_MODE = 15,
  OP_READ_ALL = 18,
  OP_NONE = 19,
};

// What the worker expects next from the module.
enum RxState : int {
  RX_AWAIT_CONFIG = 0,
  RX_AWAIT_EXIT = 1,
  RX_SET_POWER = 2,
  RX_SET_BAND = 3,
  RX_SET_UART_BAUD = 4,
  RX_SET_KEY = 5,
  RX_SET_BANDWIDTH = 7,
  RX_SET_HOPPING = 8,
  RX_SET_WORK_MODE = 9,
  RX_GET_POWER = 11,
  RX_GET_BAND = 12,
  RX_GET_UART_BAUD = 13,
  RX_GET_BANDWIDTH = 14,
  RX_GET_KEY = 15,
  RX_GET_HOPPING = 16,
  RX_GET_WORK_MODE = 17,
  RX_GET_VERSION = 20,
  RX_IDLE = 21,
};

// The one record the dialog (UI thread) and the worker share. Every field, and the dialog's
// bound texts kept here, is read and written under `mutex`, held only for the access itself:
// never across a pause, a warning box or a control operation.
struct LinkContext {
  LinkContext();
  ~LinkContext();
  LinkContext(const LinkContext&) = delete;
  LinkContext& operator=(const LinkContext&) = delete;

  mutable std::mutex mutex;

  std::unique_ptr<SerialPort> hPort;  // valid only while portOpen
  bool portOpen = false;
  bool readAll = false;
  bool fixedMode = false;
  bool compactModel = false;
  PendingOp pendingOp = OP_NONE;
  RxState rxState = RX_IDLE;
  // Counts requests started, so the worker can give each one a fresh silence window.
  std::uint64_t requestSerial = 0;
  int reqPower = 0;
  int reqBand = 0;
  int reqUartBaud = 0;
  int reqBandwidthIndex = 0;
  int reqWorkMode = 0;
  ShortText keyText;
  ShortText fixedFreqText;
  int band = 0;          // 0: not learnt yet, else 1 to 3
  int bandwidthMHz = 0;  // 0: not learnt yet, else 3, 5, 10, 20
  std::vector<PortInfo> ports;
  int portCount() const { return static_cast<int>(ports.size()); }

  // The dialog's bound texts.
  std::string logText;
  std::string codeText;
  std::string fixedFreqSel;

  // Clears what was learnt about the module when the port closes. Caller holds `mutex`.
  // compactModel, readAll, rxState, pendingOp and the port list stay.
  void ResetOnClose();

  // Appends `text` exactly as given to logText (taking the lock), then requests a refresh.
  void AppendLog(std::string_view text);

  // Requests a refresh of the log window; never waits. The dialog supplies the poster
  // before the worker starts; until then requests are dropped.
  void PostRefresh() const;
  void SetRefreshPoster(std::function<void()> poster);

 private:
  std::function<void()> refreshPoster_;
};

}  // namespace tolvane
