#pragma once

#include <span>
#include <string_view>

// A dialog described as data: the window, its controls in tab order with their rectangles in
// dialog units, and the items its lists start with. The dialog builder turns one into widgets.
namespace tolvane {

enum class ControlKind {
  GroupBox,
  Label,
  Icon,  // shows the image resource named by `image`
  DropDownList,
  PushButton,
  DefaultPushButton,
  OptionButton,
  Edit,
};

// Control styles, one bit each.
enum ControlStyle : unsigned {
  kTabStop = 1u << 0,
  kGroup = 1u << 1,  // starts a control group; option buttons pair up within their group
  kVScroll = 1u << 2,
  kPickOnly = 1u << 3,  // a list the user picks from and cannot type into
  kFlat = 1u << 4,
  kAutoOption = 1u << 5,  // clicking checks it and unchecks the others of its group
  kBorder = 1u << 6,
  kMultiLine = 1u << 7,  // without kAutoHScroll a multi-line edit wraps words
  kAutoVScroll = 1u << 8,
  kAutoHScroll = 1u << 9,
  kWantReturn = 1u << 10,  // Return inserts a line break instead of ending the dialog
  kDigitsOnly = 1u << 11,  // typed characters other than digits are refused
};

// Window styles of a dialog.
enum DialogStyle : unsigned {
  kDlgVisible = 1u << 0,
  kDlgPopup = 1u << 1,
  kDlgModalFrame = 1u << 2,
  kDlgCaption = 1u << 3,
  kDlgSystemMenu = 1u << 4,
  kDlgMinimizeBox = 1u << 5,
  kDlgSetForeground = 1u << 6,
  kDlgAppWindow = 1u << 7,
  kDlgClientEdge = 1u << 8,
};

struct DluRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ControlTemplate {
  int id;
  std::string_view symbol;  // empty for controls the code never addresses
  ControlKind kind;
  std::string_view text;
  DluRect rect;  // a drop-down list's height is that of its open list
  unsigned styles;
  int image = 0;  // icon resource of an Icon control
};

// Items a list is filled with when the dialog is created, in order.
struct ListInit {
  int id;
  std::span<const std::string_view> items;
};

struct DialogTemplate {
  int id;
  std::string_view caption;
  int width;  // dialog units
  int height;
  int fontPoints;
  std::string_view fontFamily;  // UTF-8
  unsigned styles;
  int language;  // Windows language identifier
  std::span<const ControlTemplate> controls;
  std::span<const ListInit> lists;
};

}  // namespace tolvane
