#pragma once

#include <string_view>
#include <vector>

#include "module-sim/ModuleSettings.h"

// A conversation with a module at its default settings, in order (sets change what later
// reads report). The same script runs against the interpreter alone and over the line.
namespace tolvane::testing {

struct Exchange {
  std::string_view command;
  std::string_view answer;  // empty: the module answers nothing
};

// The eight rates a module's UART takes, written out here rather than taken from any table.
inline constexpr int kModuleUartRates[] = {9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000};

inline constexpr std::string_view kEnter = "\r\nEnter Config Mode\r\n";
inline constexpr std::string_view kExit = "\r\nExit Config Mode\r\n";
inline constexpr std::string_view kOk = "\r\nOK\r\n";
inline constexpr std::string_view kError = "\r\nERROR\r\n";

inline const std::vector<Exchange> kDefaultConversation{
    {"AT^GPWR", ""},  // not in configuration mode yet
    {"ATE", ""},
    {"+++", kEnter},
    {"+++", kError},
    {"AT^GVER", "\r\n^GVER:TLV-A200 V2.3.7\r\nOK\r\n"},
    {"AT^GPWR", "\r\n^GPWR:2\r\nOK\r\n"},
    {"AT^GCHN", "\r\n^GCHN:2.4GHz\r\nOK\r\n"},
    {"AT^GBR", "\r\n^GBR:115200\r\nOK\r\n"},
    {"AT^GKEY", "\r\n^GKEY:\"9174\"\r\nOK\r\n"},
    {"AT^GBW", "\r\n^GBW:1,5\r\nOK\r\n"},
    {"AT^GFIX", "\r\nDLF:0\r\nOK\r\n"},
    {"AT^GSDMD", "\r\n^GSDMD:Master\r\nOK\r\n"},
    {"AT^SPWR=3", kOk},
    {"AT^GPWR", "\r\n^GPWR:3\r\nOK\r\n"},
    {"AT^SPWR=4", kError},
    {"AT^GPWR", "\r\n^GPWR:3\r\nOK\r\n"},
    {"AT^SCHN=1", kOk},
    {"AT^GCHN", "\r\n^GCHN:800MHz\r\nOK\r\n"},
    {"AT^SCHN=2", kOk},
    {"AT^GCHN", "\r\n^GCHN:1.4GHz\r\nOK\r\n"},
    {"AT^SBW=3", kOk},
    {"AT^GBW", "\r\n^GBW:1,3\r\nOK\r\n"},
    {"AT^SKEY=123456", kOk},
    {"AT^GKEY", "\r\n^GKEY:\"123456\"\r\nOK\r\n"},
    {"AT^SKEY=9174", kOk},
    {"AT^GKEY", "\r\n^GKEY:\"9174\"\r\nOK\r\n"},
    {"AT^SFIX=1,14429", kOk},  // band 2 at 10 MHz offers 14329 and 14429
    {"AT^GFIX", "\r\nDLF:1,14429\r\nOK\r\n"},
    {"AT^SFIX=0,0", kOk},
    {"AT^GFIX", "\r\nDLF:0\r\nOK\r\n"},
    {"AT^SSMOD=2", kOk},
    {"AT^GSDMD", "\r\n^GSDMD:Slave\r\nOK\r\n"},
    {"AT^SSMOD=3", kOk},
    {"AT^GSDMD", "\r\n^GSDMD:Repeater\r\nOK\r\n"},
    {"AT^XYZ", kError},
    {"ATE", kExit},
    {"AT^GPWR", ""},
    {"AT^SPWR=1", ""},  // outside configuration mode: neither answered nor applied
};

// What the module holds after the conversation.
inline ModuleSettings SettingsAfterDefaultConversation() {
  ModuleSettings s;
  s.power = 3;
  s.band = 2;
  s.bandwidthCode = 3;
  s.key = "";
  s.fixedMode = false;
  s.fixedChannel = 14429;
  s.workMode = 3;
  return s;
}

}  // namespace tolvane::testing
