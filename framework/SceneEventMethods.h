#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace GameCore {

// Methods that scene and template files may wire to a SceneEvent, by the component's
// registered name and the method's name ("GameCode.PlayerCarStateController.BackWheelIsGround").
// A method takes nothing or one bool, int, float or string, which the file gives.
class SceneEventMethods {
 public:
  // Finds the method's component on `target` and calls it. Returns false (after a
  // warning naming the source) when the method, the component or the argument is wrong.
  static bool Call(Engine::GameObject* target, const std::string& method, const nlohmann::json& argument);
  static bool Has(std::string_view method);

  template <class C>
  static bool Register(const std::string& typeName, const std::string& methodName, void (C::*method)()) {
    Add(typeName + "." + methodName, [method](Engine::GameObject* target, const nlohmann::json&) {
      C* component = target->GetComponent<C>();
      if (!component) return false;
      (component->*method)();
      return true;
    });
    return true;
  }
  template <class C, class A>
  static bool Register(const std::string& typeName, const std::string& methodName, void (C::*method)(A)) {
    using Value = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, int> || std::is_same_v<Value, float> ||
                      std::is_same_v<Value, std::string>,
                  "scene events pass a bool, int, float or string");
    Add(typeName + "." + methodName, [method](Engine::GameObject* target, const nlohmann::json& argument) {
      C* component = target->GetComponent<C>();
      if (!component) return false;
      Value value{};
      if constexpr (std::is_same_v<Value, bool>) {
        if (!argument.is_boolean()) throw std::runtime_error("expected true or false");
      } else if constexpr (std::is_same_v<Value, std::string>) {
        if (!argument.is_string()) throw std::runtime_error("expected a text");
      } else {
        if (!argument.is_number()) throw std::runtime_error("expected a number");
      }
      value = argument.get<Value>();
      (component->*method)(value);
      return true;
    });
    return true;
  }

 private:
  // Returns false when the component is missing; throws on a bad argument.
  using Invoker = std::function<bool(Engine::GameObject*, const nlohmann::json&)>;
  static void Add(std::string name, Invoker invoker);
};

}  // namespace GameCore

// Lets files wire Type::Method to scene events: REGISTER_EVENT_METHOD(PlayerCarStateController,
// "GameCode.PlayerCarStateController", ForwardWheelIsGround) in the type's .cpp.
#define REGISTER_EVENT_METHOD(Type, TypeName, Method)          \
  static const bool TR_EVENT_CONCAT(kEventMethod_, __LINE__) = \
      ::GameCore::SceneEventMethods::Register<Type>(TypeName, #Method, &Type::Method)
#define TR_EVENT_CONCAT_INNER(a, b) a##b
#define TR_EVENT_CONCAT(a, b) TR_EVENT_CONCAT_INNER(a, b)
