#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Callback.h"
#include "framework/MulticastCallback.h"

namespace GameCore {

// A parameterless event that designers wire in scene and template files: a list of
// calls, each a registered method (SceneEventMethods) on an object of the same file
// with a fixed argument. Code may add listeners beside them.
//
// In a file the field is a list:
//   [{"target": "Car/Body", "method": "GameCode.PlayerCarStateController.CarTopIsCollider", "argument": true}]
class SceneEvent {
 public:
  struct PersistentCall {
    Engine::Ref<Engine::GameObject> target;
    std::string method;
    nlohmann::json argument;  // null for a method without one
  };

  // The wired calls in file order, then the code listeners in subscription order.
  void Invoke();

  void AddListener(Callback<> listener) { listeners_ += std::move(listener); }
  void RemoveListener(const Callback<>& listener) { listeners_ -= listener; }
  // Whether invoking would reach anything.
  bool HasCalls() const { return !calls.empty() || static_cast<bool>(listeners_); }

  std::vector<PersistentCall> calls;

  // The file form of the wired calls; code listeners are not part of it and are not copied.
  static void ReadCalls(const nlohmann::json& j, SceneEvent& event, Engine::FieldContext& context);
  static void WriteCalls(nlohmann::json& j, const SceneEvent& event, Engine::FieldContext& context);

 private:
  MulticastCallback<> listeners_;
};

}  // namespace GameCore

namespace Engine {

// Any SceneEvent field (and its named subclasses) in scene and template files.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_base_of_v<GameCore::SceneEvent, T>>> {
  static void Read(const nlohmann::json& j, T& v, FieldContext& c) { GameCore::SceneEvent::ReadCalls(j, v, c); }
  static void Write(nlohmann::json& j, const T& v, FieldContext& c) { GameCore::SceneEvent::WriteCalls(j, v, c); }
};

}  // namespace Engine
