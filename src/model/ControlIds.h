#pragma once

// Identifiers of the main dialog's controls, as the dialog template numbers them. The
// protocol engine and the dialog address controls by these numbers only.
//
// Nothing in the model uses them: they live here because the model is the lowest library that
// the dialog templates (src/res), the engine and both dialogs all link, and it links no
// toolkit. A library of their own would hold this one header; moving them up into the engine
// would make the templates depend on it.
namespace tolvane {

enum ControlId : int {
  IDC_STATIC = -1,
  IDC_COM_PORT = 1002,
  IDC_OPEN = 1003,
  IDC_CLOSE = 1004,
  IDC_PORT_BAUD = 1005,
  IDC_REFRESH = 1006,
  IDC_PARAM_GROUP = 1007,
  IDC_POWER = 1026,
  IDC_BAND = 1027,
  IDC_LOG = 1028,
  IDC_FIXED_FREQ = 1029,
  IDC_UART_BAUD = 1033,
  IDC_BANDWIDTH = 1039,
  IDC_MODE_LABEL = 1041,
  IDC_MODE = 1042,
  IDC_READ = 1044,
  IDC_CLEAR = 1045,
  IDC_SET_POWER = 1046,
  IDC_SET_BAND = 1047,
  IDC_SET_UART_BAUD = 1048,
  IDC_GET_POWER = 1049,
  IDC_GET_BAND = 1050,
  IDC_GET_UART_BAUD = 1051,
  IDC_SET_CODE = 1052,
  IDC_GET_CODE = 1053,
  IDC_CODE = 1054,
  IDC_SET_BANDWIDTH = 1060,
  IDC_GET_BANDWIDTH = 1061,
  IDC_ENC_DISABLE = 1062,
  IDC_ENC_ENABLE = 1063,
  IDC_SET_HOPPING = 1064,
  IDC_GET_HOPPING = 1065,
  IDC_SET_MODE = 1066,
  IDC_HOPPING = 1067,
  IDC_FIXED = 1068,
  IDC_GET_MODE = 1069,
  IDC_P2P = 1071,
  IDC_REPEATER = 1072,
  IDC_WORK_MODE_GROUP = 1082,
};

}  // namespace tolvane
