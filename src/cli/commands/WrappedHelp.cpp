/*
 * Wraps the texts of CLI11's formatter to a width worked out once, when the object is built.
 * Descriptions and footers get the full width, option and subcommand texts what is left beside the
 * names' column.
 */
#include "cli/commands/WrappedHelp.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cli/platform/Terminal.h"
#include "cli/text/WrapText.h"

namespace tolvane::cli {
namespace {

constexpr size_t kDefaultWidth = 80;
constexpr size_t kNarrowest = 40;      // below that, wrapping helps no one
constexpr size_t kNarrowestText = 20;  // beside the names' column

size_t HelpWidth() {
  size_t width = OutputTerminalColumns().value_or(0);
  if (width == 0) {
    // An unset COLUMNS, or one that does not start with a number, gives 0 and so the default;
    // COLUMNS=20 is raised to 40.
    const char* columns = std::getenv("COLUMNS");
    width = columns != nullptr ? std::strtoul(columns, nullptr, 10) : 0;
  }
  if (width == 0) width = kDefaultWidth;
  return std::max(width, kNarrowest);
}

}  // namespace

WrappedHelp::WrappedHelp() : width_(HelpWidth()) {}

std::string WrappedHelp::make_description(const CLI::App* app) const {
  return WrapText(CLI::Formatter::make_description(app), width_);
}

std::string WrappedHelp::make_footer(const CLI::App* app) const {
  return WrapText(CLI::Formatter::make_footer(app), width_);
}

size_t WrappedHelp::TextWidth() const {
  const size_t column = get_column_width();
  // Compared before subtracting, since size_t would wrap below zero. Width 80 with a column of 30
  // leaves 50; width 40 would leave 10, so 20 is used.
  return width_ > column + kNarrowestText ? width_ - column : kNarrowestText;
}

// The parser indents each line of it to the column after the option names.
std::string WrappedHelp::make_option_desc(const CLI::Option* option) const {
  return WrapText(CLI::Formatter::make_option_desc(option), TextWidth());
}

std::string WrappedHelp::make_subcommand(const CLI::App* command) const {
  std::stringstream out;
  CLI::detail::format_help(out, command->get_display_name(true),
                           WrapText(command->get_description(), TextWidth()), get_column_width());
  return out.str();
}

}  // namespace tolvane::cli
