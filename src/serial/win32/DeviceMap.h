#pragma once

#include <string>
#include <vector>

// The system's serial device map: HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, where each serial
// driver writes one value per port it has started ("\Device\Serial0" = "COM1"). A port
// whose device is unplugged or disabled is not there.
namespace tolvane::win32 {

// The COM numbers among the map's value data, ascending, each once; data that names no COM
// port this program can address is left out.
std::vector<int> ComNumbersFromDeviceMap(const std::vector<std::string>& valueData);

// The data of every string value of the map as it is now; none when the key is absent.
std::vector<std::string> ReadDeviceMap();

}  // namespace tolvane::win32
