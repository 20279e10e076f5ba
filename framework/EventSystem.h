#pragma once
#include <string>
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
  void Register(const std::string& key, EventCallback action);
  // Removes the first equal entry; unknown keys and callbacks are ignored.
  void UnRegister(const std::string& key, EventCallback action);
  // Calls every callback of `key` in registration order, walking the live list by index.
  void InvokeEvent(const std::string& key, IBaseEventData* data);
  void InvokeEvent(const std::string& key);

  size_t ListenerCount(const std::string& key) const;

 private:
  std::unordered_map<std::string, std::vector<EventCallback>> _events;
  EventData<> _defaultData;
};

}  // namespace GameCore
