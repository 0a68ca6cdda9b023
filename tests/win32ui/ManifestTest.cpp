// The manifest every program of ours carries, read back from this test program, which is built
// with the same resources as the dialog. Wine reports every process as aware of the system's
// dpi, manifest or not, so the manifest itself is what can be checked here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::string OwnManifest() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = static_cast<const char*>(LockResource(loaded));
  return bytes != nullptr ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

// Without it Windows draws the dialog at 96 dpi and stretches the bitmap on a larger screen,
// which blurs every text; aware of the system's dpi, the dialog scales its font and with it
// its layout (dialog units).
TEST(Manifest, AsksForSystemDpiAwarenessAndNamesWindows10) {
  const std::string manifest = OwnManifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest resource";
  EXPECT_NE(manifest.find("WindowsSettings\">true</dpiAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos) << manifest;
}

}  // namespace
