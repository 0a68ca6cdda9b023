/*
 * Resolves a device number to its real sysfs directory, then answers questions from the small text
 * files there or in the directories above it. Paths are resolved first, so that cutting off the
 * last component leads to the true parent device.
 */
#include "serial/SysfsTty.h"

#include <cstdlib>
#include <fstream>
#include <utility>

namespace tolvane {
namespace {

constexpr size_t kMaxAttributeLength = 256;
constexpr int kMaxWalkUp = 8;  // interface, device, hub levels: USB ids are a few steps up

std::string Resolve(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// One sysfs attribute as text without its trailing line break; empty when absent.
std::string ReadAttribute(const std::string& dir, const char* name) {
  std::ifstream in(dir + "/" + name, std::ios::binary);
  if (!in) return {};
  // Longer attributes are cut at this size; gcount() then gives the length actually read.
  std::string text(kMaxAttributeLength, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// The slash test keeps /sys/devices2 from counting as inside /sys/devices. The directory itself is
// not inside either, which ends the walk there.
bool Inside(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
         path[dir.size()] == '/';
}

std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

SysfsTty SysfsTty::ForDevice(const std::string& sysfsRoot, unsigned major, unsigned minor) {
  const std::string devices = Resolve(sysfsRoot + "/devices");
  if (devices.empty()) return SysfsTty({}, {});
  const std::string link =
      sysfsRoot + "/dev/char/" + std::to_string(major) + ":" + std::to_string(minor);
  return SysfsTty(devices, Resolve(link));
}

bool SysfsTty::ReportsNoHardware() const {
  if (classDir_.empty()) return false;
  // A missing attribute reads as empty, so a port without one is not reported as lacking hardware.
  return ReadAttribute(classDir_, "type") == "0";
}

UsbIdentity SysfsTty::ReadUsbIdentity() const {
  if (classDir_.empty()) return {};
  std::string dir = Resolve(classDir_ + "/device");
  // From .../1-2/1-2:1.0/ttyUSB0 the walk passes 1-2:1.0 and stops at 1-2, the first directory
  // with both ids. An unresolved start is empty and so never enters the loop.
  for (int step = 0; step < kMaxWalkUp && Inside(dir, devicesDir_); ++step, dir = Parent(dir)) {
    const std::string vendor = ReadAttribute(dir, "idVendor");
    const std::string productId = ReadAttribute(dir, "idProduct");
    if (vendor.empty() || productId.empty()) continue;
    return {ReadAttribute(dir, "manufacturer"), ReadAttribute(dir, "product"),
            vendor + ":" + productId};
  }
  return {};
}

}  // namespace tolvane
