#include "dialog/DialogHost.h"

namespace tolvane {

void DialogHost::DescribePortItem(int /*index*/, const PortInfo& /*port*/) {}

}  // namespace tolvane
