#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/EventCallback.h"
#include "framework/EventData.h"

namespace GameCore {

// The string-keyed event bus between objects that hold no references to each other.
class EventSystem : public Engine::Behaviour {
 public:
  EventSystem() = default;

  // Appends; a callback registered twice is called twice.
  void Register(std::string_view key, EventCallback action);
  // Removes the first equal entry; unknown keys and callbacks are ignored.
  void UnRegister(std::string_view key, EventCallback action);
  // Calls every callback of `key` in registration order, walking the live list by index.
  void InvokeEvent(std::string_view key, IBaseEventData* data);
  void InvokeEvent(std::string_view key);

  size_t ListenerCount(std::string_view key) const;

  // A key resolved once by a caller that raises it every frame: no hashing per raise.
  // It belongs to one bus; handed to another (a new scene's) it is resolved again there.
  struct Handle {
    uint64_t owner = 0;
    std::vector<EventCallback>* list = nullptr;
  };
  // Same order and same listeners as InvokeEvent(key, data); nothing happens when no one listens.
  void InvokeEvent(Handle& handle, std::string_view key, IBaseEventData* data);
  void InvokeEvent(Handle& handle, std::string_view key) { InvokeEvent(handle, key, &_defaultData); }

 private:
  // Looked up by the key as given: a raise every frame builds no string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, std::vector<EventCallback>, KeyHash, std::equal_to<>> _events;
  void Dispatch(std::vector<EventCallback>& list, IBaseEventData* data);

  EventData<> _defaultData;
  uint64_t _id = NextId();
  static uint64_t NextId();
};

}  // namespace GameCore
