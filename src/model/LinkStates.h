#pragma once

#include <string_view>

namespace tolvane {

// The values of the two enumerations below are mere labels: the engine only compares them
// for equality, and the request table pairs each operation with the state its answer is read
// in. No value, order or gap means anything, and none is ever sent to the module.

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

// The engine's name for a receive state ("RX_GET_POWER"), for traces.
std::string_view RxStateName(RxState state);

}  // namespace tolvane
