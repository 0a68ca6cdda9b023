#include "cli/PortSurvey.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>

#include "serial/PortDirectory.h"
#include "serial/PortNaming.h"
#include "serial/SysfsTty.h"

namespace tolvane::cli {
namespace {

bool HasLink(const PortLocations& where, int number) {
  struct stat st {};
  return ::lstat((where.portDirectory + "/com" + std::to_string(number)).c_str(), &st) == 0;
}

}  // namespace

std::vector<SurveyedPort> SurveyPorts(const PortLocations& where) {
  const bool useDirectory = IsTrustedPortDirectory(where.portDirectory);
  std::vector<SurveyedPort> found;
  for (int number = 1; number <= kMaxComNumber; ++number) {
    const bool linked = useDirectory && HasLink(where, number);
    const std::string path = ComDevicePath(where, number, useDirectory);
    if (path.empty()) continue;
    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
    if (!present && !linked) continue;  // the table names far more devices than exist
    SurveyedPort port;
    port.info.number = number;
    port.info.devicePath = path;
    port.linked = linked;
    if (present) {
      const SysfsTty sysfs =
          SysfsTty::ForDevice(where.sysfsRoot, major(st.st_rdev), minor(st.st_rdev));
      if (sysfs.ReportsNoHardware()) continue;
      UsbIdentity usb = sysfs.ReadUsbIdentity();
      port.info.manufacturer = std::move(usb.manufacturer);
      port.info.product = std::move(usb.product);
      port.info.usbId = std::move(usb.usbId);
    }
    port.availability = CheckPort(path);
    found.push_back(std::move(port));
  }
  return found;
}

int ParseComNumber(const std::string& text) {
  size_t at = 0;
  if (text.size() >= 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'c' &&
      std::tolower(static_cast<unsigned char>(text[1])) == 'o' &&
      std::tolower(static_cast<unsigned char>(text[2])) == 'm') {
    at = 3;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  if (at >= text.size() || text.size() - at > 4) return 0;
  int number = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number >= 1 && number <= kMaxComNumber ? number : 0;
}

}  // namespace tolvane::cli
