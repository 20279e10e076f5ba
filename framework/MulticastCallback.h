#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/Callback.h"

namespace GameCore {

// A list of listeners called in subscription order. Adding a listener twice calls it
// twice; removing takes off its latest entry. A call works on the list as it was when
// the call began, so listeners may add or remove others (or themselves) meanwhile.
// The list is shared with the calls under way and copied only when it changes, so a
// call (a contact, a button held down every frame) allocates nothing.
template <class... Args>
class MulticastCallback {
 public:
  MulticastCallback& operator+=(Callback<Args...> listener) {
    if (!listener) return *this;
    auto next = Copy();
    next->push_back(std::move(listener));
    listeners_ = std::move(next);
    return *this;
  }
  MulticastCallback& operator-=(const Callback<Args...>& listener) {
    if (!listeners_) return *this;
    auto it = std::find(listeners_->rbegin(), listeners_->rend(), listener);
    if (it == listeners_->rend()) return *this;
    const auto at = std::distance(listeners_->begin(), std::next(it).base());
    auto next = Copy();
    next->erase(next->begin() + at);
    listeners_ = std::move(next);
    return *this;
  }

  void operator()(Args... args) const {
    if (!listeners_ || listeners_->empty()) return;
    const std::shared_ptr<const List> snapshot = listeners_;
    for (const auto& listener : *snapshot) listener(args...);
  }

  explicit operator bool() const { return listeners_ && !listeners_->empty(); }
  size_t size() const { return listeners_ ? listeners_->size() : 0; }
  void Clear() { listeners_.reset(); }

 private:
  using List = std::vector<Callback<Args...>>;
  std::shared_ptr<List> Copy() const { return listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>(); }

  std::shared_ptr<const List> listeners_;
};

}  // namespace GameCore
