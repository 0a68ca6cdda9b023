#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tolvane::cli {

// --help laid out as the parser lays it out, its texts wrapped to the width of the terminal
// it is shown on (COLUMNS, or 80, when it goes to a file or a pipe), so that no line runs
// on past the window's edge.
class WrappedHelp : public CLI::Formatter {
 public:
  WrappedHelp();

  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;

 private:
  // The width left for a text beside the names' column.
  size_t TextWidth() const;

  size_t width_;
};

}  // namespace tolvane::cli
