#pragma once

#include <QString>

#include "serial/SerialPort.h"

namespace tolvane {

// What an item of the port list tells when the pointer rests on it: the device path and,
// for USB adapters, manufacturer, product and VID:PID.
QString PortToolTip(const PortInfo& port);

}  // namespace tolvane
