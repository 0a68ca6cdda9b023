#pragma once

#include <string_view>

// Numbers of the program's resources, and the language they carry.
namespace tolvane {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_ASSISTANT_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 135;

// Command of the About entry in the system menu (its low four bits are the system's).
inline constexpr int IDM_ABOUTBOX = 0x10;
// The push button that ends a dialog with "OK".
inline constexpr int kIdOk = 1;

// Chinese (PRC).
inline constexpr int kResourceLanguage = 2052;

// The application icon as an image file compiled into the program.
inline constexpr std::string_view kAppIconPath = ":/tolvane/icons/tolvane-assistant.png";

}  // namespace tolvane
