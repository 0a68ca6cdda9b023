/*
 * Reads the current user's SID from the process token and builds an ACL, a descriptor and the
 * attributes around it, linked by pointers into the object's own members.
 */
#include "cli/platform/win32/OwnerOnlySecurity.h"

namespace tolvane::cli::win32 {
namespace {

bool ReadTokenUser(std::vector<unsigned char>& user) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  // Called without a buffer, this fails and only reports the size needed.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  user.resize(size);
  const bool ok = size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  // Kept across CloseHandle, which may overwrite it, for the caller's GetLastError.
  const DWORD error = GetLastError();
  CloseHandle(token);
  SetLastError(error);
  return ok;
}

}  // namespace

bool OwnerOnlySecurity::Build() {
  if (!ReadTokenUser(user_)) return false;
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
  // One entry; an ACL's size is a whole number of DWORDs.
  const auto words =
      static_cast<DWORD>((sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid) + 3) / 4);
  // A 28-byte SID gives (8 + 12 + 28 + 3) / 4 = 12 words, so 48 bytes. The ACE's size already
  // includes the SID's first DWORD, so four bytes are spare.
  const DWORD aclBytes = words * sizeof(DWORD);
  acl_.assign(words, 0);
  auto* acl = reinterpret_cast<ACL*>(acl_.data());
  if (!InitializeAcl(acl, aclBytes, ACL_REVISION) ||
      !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
      !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorOwner(&descriptor_, sid, FALSE) ||
      !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
      !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
    return false;
  }
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = &descriptor_;
  attributes_.bInheritHandle = FALSE;
  return true;
}

}  // namespace tolvane::cli::win32
