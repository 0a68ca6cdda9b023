#include "serial/PortDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

bool IsTrustedPortDirectory(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != ::geteuid()) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace tolvane
