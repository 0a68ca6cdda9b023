/*
 * Makes a uniquely named directory and creates files, directories and links below it, joining
 * names to its path as plain text. The helpers first create any missing parents, so a name may
 * contain slashes. The destructor removes the tree.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::testing {
namespace {

void MakeParents(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tolvane-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

TempDir::~TempDir() {
  // With an error_code, remove_all does not throw filesystem errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);  // does not follow symlinks out of the tree
}

std::string TempDir::MakeDir(const std::string& name, mode_t mode) const {
  const std::string dir = path_ + "/" + name;
  MakeParents(dir);
  // mkdir cuts its mode by the umask and chmod does not, hence both; a directory that already
  // exists throws.
  if (::mkdir(dir.c_str(), 0700) != 0 || ::chmod(dir.c_str(), mode) != 0) {
    throw std::runtime_error("cannot create " + dir);
  }
  return dir;
}

std::string TempDir::WriteFile(const std::string& name, const std::string& text) const {
  const std::string file = path_ + "/" + name;
  MakeParents(file);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::string TempDir::Symlink(const std::string& name, const std::string& target) const {
  const std::string link = path_ + "/" + name;
  MakeParents(link);
  if (::symlink(target.c_str(), link.c_str()) != 0) {
    throw std::runtime_error("cannot link " + link);
  }
  return link;
}

}  // namespace tolvane::testing
