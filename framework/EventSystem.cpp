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

uint64_t EventSystem::NextId() {
  // Ids are never reused, so a handle from a bus that is gone can't match a new one at its address.
  static uint64_t next = 0;
  return ++next;
}

void EventSystem::InvokeEvent(std::string_view key, IBaseEventData* data) {
  auto it = _events.find(key);
  if (it == _events.end()) return;
  Dispatch(it->second, data);
}

void EventSystem::InvokeEvent(Handle& handle, std::string_view key, IBaseEventData* data) {
  if (handle.owner != _id) {
    // An empty list stands for "no listeners", exactly as a missing key does. Map nodes
    // never move and lists are never erased, so the pointer stays valid for this bus's life.
    auto it = _events.find(key);
    if (it == _events.end()) it = _events.emplace(std::string(key), std::vector<EventCallback>()).first;
    handle = {_id, &it->second};
  }
  if (!handle.list->empty()) Dispatch(*handle.list, data);
}

void EventSystem::Dispatch(std::vector<EventCallback>& list, IBaseEventData* data) {
  // The list may change under us: a listener added now is called in this dispatch, and
  // a removal at or before the current index skips the entry that followed.
  // Lists are never erased, so the reference stays valid.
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
