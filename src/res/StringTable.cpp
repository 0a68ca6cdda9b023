/*
 * Maps a resource id to fixed text; an unknown id gives an empty view.
 */
#include "res/ResourceIds.h"
#include "res/Resources.h"

namespace tolvane {

std::string_view LoadResourceString(int id) {
  switch (id) {
    case IDS_ABOUTBOX:
      return "About Tolvane Assistant(&A)...";
    default:
      return {};
  }
}

}  // namespace tolvane
