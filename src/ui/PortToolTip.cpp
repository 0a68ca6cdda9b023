/*
 * Builds the tip line by line from what is known about a port.
 */
#include "ui/PortToolTip.h"

#include <QStringList>

#include "ui/QtText.h"

namespace tolvane {

using qt_text::FromSystemText;

QString PortToolTip(const PortInfo& port) {
  QStringList lines{QStringLiteral("Device: ") + FromSystemText(port.devicePath)};
  // Empty fields leave out their whole line, so a port with nothing but a path gets a single line.
  if (!port.manufacturer.empty()) {
    lines << QStringLiteral("Manufacturer: ") + FromSystemText(port.manufacturer);
  }
  if (!port.product.empty()) lines << QStringLiteral("Product: ") + FromSystemText(port.product);
  if (!port.usbId.empty()) lines << QStringLiteral("USB VID:PID: ") + FromSystemText(port.usbId);
  return lines.join(u'\n');
}

}  // namespace tolvane
