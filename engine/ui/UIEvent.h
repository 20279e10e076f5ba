#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A list of listeners for a widget event (onClick, onValueChanged). Listeners are added
// in code; a listener may add or remove listeners, or destroy the widget, while it runs:
// a call goes to the listeners there were when it began. The list is copied when it is
// changed, not when it is called, so a call made every frame (a held pedal) costs no copy.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    auto changed = Copy();
    changed->push_back({++lastId_, std::move(listener)});
    listeners_ = std::move(changed);
    return lastId_;
  }
  void RemoveListener(int id) {
    if (!listeners_) return;
    auto changed = Copy();
    std::erase_if(*changed, [id](const Entry& e) { return e.id == id; });
    listeners_ = std::move(changed);
  }
  void RemoveAllListeners() { listeners_.reset(); }
  int listenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }

  void Invoke(Args... args) const {
    // Holds the list as it is now, even if a listener changes it or destroys this event.
    const std::shared_ptr<const std::vector<Entry>> calling = listeners_;
    if (!calling) return;
    for (const Entry& entry : *calling) entry.call(args...);
  }

 private:
  struct Entry {
    int id;
    Listener call;
  };
  std::shared_ptr<std::vector<Entry>> Copy() const {
    return listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_) : std::make_shared<std::vector<Entry>>();
  }
  // Never changed in place once handed out: a call under way may be walking it.
  std::shared_ptr<const std::vector<Entry>> listeners_;
  int lastId_ = 0;
};

}  // namespace Engine
