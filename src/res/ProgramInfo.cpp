#include "res/ProgramInfo.h"

#include "res/Version.h"

namespace tolvane {

std::string VersionText(std::string_view program) {
  // String views cannot be joined with +, so the parts are copied into strings first.
  return std::string(program) + " " + std::string(kVersionText) + "\n" +
         std::string(kCopyrightLine) + "\nPublished under the MIT licence.\n";
}

}  // namespace tolvane
