/*
 * Turns a receive state into the spelling of its enumerator, through one switch that touches no
 * shared state.
 */
#include "model/LinkStates.h"

namespace tolvane {

std::string_view RxStateName(RxState state) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when RxState gains one.
  switch (state) {
    case RX_AWAIT_CONFIG:
      return "RX_AWAIT_CONFIG";
    case RX_AWAIT_EXIT:
      return "RX_AWAIT_EXIT";
    case RX_SET_POWER:
      return "RX_SET_POWER";
    case RX_SET_BAND:
      return "RX_SET_BAND";
    case RX_SET_UART_BAUD:
      return "RX_SET_UART_BAUD";
    case RX_SET_KEY:
      return "RX_SET_KEY";
    case RX_SET_BANDWIDTH:
      return "RX_SET_BANDWIDTH";
    case RX_SET_HOPPING:
      return "RX_SET_HOPPING";
    case RX_SET_WORK_MODE:
      return "RX_SET_WORK_MODE";
    case RX_GET_POWER:
      return "RX_GET_POWER";
    case RX_GET_BAND:
      return "RX_GET_BAND";
    case RX_GET_UART_BAUD:
      return "RX_GET_UART_BAUD";
    case RX_GET_BANDWIDTH:
      return "RX_GET_BANDWIDTH";
    case RX_GET_KEY:
      return "RX_GET_KEY";
    case RX_GET_HOPPING:
      return "RX_GET_HOPPING";
    case RX_GET_WORK_MODE:
      return "RX_GET_WORK_MODE";
    case RX_GET_VERSION:
      return "RX_GET_VERSION";
    case RX_IDLE:
      return "RX_IDLE";
  }
  // Reached only by a number that names no state, such as 6 or 10, which the gaps in RxState leave
  // open.
  return "RX_?";
}

}  // namespace tolvane
