#pragma once

#include <string>

namespace tolvane {

// The link "comN" in the per-user port directory that gives the simulator's line a COM number.
class PortLink {
 public:
  // `top` is where the assistant starts checking the directory (see PortDirectory); empty:
  // the directory alone.
  PortLink(std::string top, std::string directory, int comNumber);

  const std::string& path() const { return path_; }

  // Creates the directory as needed (mode 0700 for every component it makes) and links
  // `target` under the COM number. A link that points nowhere (left by a simulator that was
  // killed) is replaced; anything else already there is left alone and reported.
  bool Create(const std::string& target, std::string& error);

  // Points our link at `target` instead, in one step (a new link renamed over the old one), so
  // that the COM number never leads nowhere meanwhile. Creates it when we have none.
  bool Replace(const std::string& target, std::string& error);

  // Removes the link, if it is still the one Create made.
  void Remove();

  // Why the assistant would not trust the directory (it and every directory from the top
  // down must belong to this user and be writable by no one else); empty when it would.
  std::string TrustProblem() const;

 private:
  std::string top_;
  std::string directory_;
  std::string path_;
  std::string target_;  // what our link points at; empty when we have none
};

}  // namespace tolvane
