#include "framework/EventSystem.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(EventSystem, "GameCore.EventSystem");

void EventSystem::Register(std::string_view key, EventCallback action) {
  auto it = _events.find(key);
  if (it == _events.end()) it = _events.emplace(std::string(key), std::vector<EventCallback>()).first;
  it->second.push_back(action);
}

void EventSystem::UnRegister(std::string_view key, EventCallback action) {
  auto it = _events.find(key);
  if (it == _events.end()) return;
  auto& list = it->second;
  auto entry = std::find(list.begin(), list.end(), action);
  if (entry != list.end()) list.erase(entry);
}

void EventSystem::InvokeEvent(std::string_view key, IBaseEventData* data) {
  auto it = _events.find(key);
  if (it == _events.end()) return;
  // The list may change under us: a listener added now is called in this dispatch, and
  // a removal at or before the current index skips the entry that followed.
  // Lists are never erased, so the reference stays valid.
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    EventCallback entry = list[i];
    if (entry) entry(data);
  }
}

void EventSystem::InvokeEvent(std::string_view key) { InvokeEvent(key, &_defaultData); }

size_t EventSystem::ListenerCount(std::string_view key) const {
  auto it = _events.find(key);
  return it == _events.end() ? 0 : it->second.size();
}

}  // namespace GameCore
