#pragma once
#include <algorithm>
#include <vector>

#include "framework/Callback.h"

namespace GameCore {

// A list of listeners called in subscription order. Adding a listener twice calls it
// twice; removing takes off its latest entry. A call works on the list as it was when
// the call began, so listeners may add or remove others (or themselves) meanwhile.
template <class... Args>
class MulticastCallback {
 public:
  MulticastCallback& operator+=(Callback<Args...> listener) {
    if (listener) listeners_.push_back(std::move(listener));
    return *this;
  }
  MulticastCallback& operator-=(const Callback<Args...>& listener) {
    auto it = std::find(listeners_.rbegin(), listeners_.rend(), listener);
    if (it != listeners_.rend()) listeners_.erase(std::next(it).base());
    return *this;
  }

  void operator()(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Callback<Args...>> snapshot = listeners_;
    for (const auto& listener : snapshot) listener(args...);
  }

  explicit operator bool() const { return !listeners_.empty(); }
  size_t size() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  std::vector<Callback<Args...>> listeners_;
};

}  // namespace GameCore
