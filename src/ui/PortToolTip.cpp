#include "ui/PortToolTip.h"

#include <QStringList>

namespace tolvane {
namespace {

QString FromBytes(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString PortToolTip(const PortInfo& port) {
  QStringList lines{QStringLiteral("Device: ") + FromBytes(port.devicePath)};
  if (!port.manufacturer.empty()) {
    lines << QStringLiteral("Manufacturer: ") + FromBytes(port.manufacturer);
  }
  if (!port.product.empty()) lines << QStringLiteral("Product: ") + FromBytes(port.product);
  if (!port.usbId.empty()) lines << QStringLiteral("USB VID:PID: ") + FromBytes(port.usbId);
  return lines.join(u'\n');
}

}  // namespace tolvane
