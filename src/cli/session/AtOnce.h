#pragma once

#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace tolvane::cli {

// Calls `work` on every item at once, one thread per item, and returns the results in the
// items' order. An exception thrown by one call is thrown again here, once every thread has
// ended, rather than ending the program from inside its thread.
template <typename Item, typename Work>
auto OnEachAtOnce(const std::vector<Item>& items, Work work)
    -> std::vector<decltype(work(items.front()))> {
  using Result = decltype(work(items.front()));
  std::vector<Result> results(items.size());
  std::vector<std::exception_ptr> failures(items.size());
  {
    std::vector<std::jthread> threads;
    threads.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      threads.emplace_back([&, i] {
        try {
          results[i] = work(items[i]);
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return results;
}

}  // namespace tolvane::cli
