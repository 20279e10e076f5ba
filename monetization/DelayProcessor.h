#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace GameCode {

// Calls something after a wait in game time, from anywhere. The calls live on the active
// scene's "_DelayProcessor" object and are lost when that scene goes.
class DelayProcessor : public Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "_DelayProcessor";

  static void DelayProcess(float time, std::function<void()> action);
  void DelayProcessFunc(float time, std::function<void()> action);
};

}  // namespace GameCode
