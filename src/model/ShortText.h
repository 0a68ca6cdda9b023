#pragma once

#include <array>
#include <string_view>

namespace tolvane {

// A text of at most 7 characters; longer text copied in is cut.
class ShortText {
 public:
  static constexpr size_t kCapacity = 7;

  ShortText() = default;
  explicit ShortText(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    size_ = text.size() < kCapacity ? text.size() : kCapacity;
    text.copy(chars_.data(), size_);
  }
  void Clear() { size_ = 0; }
  std::string_view View() const { return {chars_.data(), size_}; }
  bool Empty() const { return size_ == 0; }

 private:
  std::array<char, kCapacity> chars_{};
  size_t size_ = 0;
};

}  // namespace tolvane
