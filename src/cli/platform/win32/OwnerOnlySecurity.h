#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tolvane::cli::win32 {

// Security attributes for a new file that the current user alone may open: the user owns it,
// its DACL grants the user full access and no one else anything, and it is protected, so that
// nothing the directory passes on is added.
class OwnerOnlySecurity {
 public:
  OwnerOnlySecurity() = default;
  OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;  // the attributes point into it
  OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

  // False with the system's error code left for GetLastError when the user is not known.
  bool Build();
  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

 private:
  std::vector<unsigned char> user_;  // the token's TOKEN_USER, which holds the SID
  std::vector<DWORD> acl_;           // DWORDs: an ACL must be aligned to them
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace tolvane::cli::win32
