#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace GameCode {

// The game scene's entry: makes the root object, then opens the menu or, on the very
// first run, starts the first level as the tutorial.
class Init : public Engine::Behaviour {
 public:
  void Start() override;
  static void InitManager();
  void EnterApp();

 private:
  Engine::Routine StartRoutine();
};

}  // namespace GameCode
