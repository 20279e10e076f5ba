#pragma once
#include <functional>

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

  // Replaces what the first frame opens (the menu, or the first level on a first run):
  // tools start a chosen level through the same flow. Empty brings back the usual start.
  static void SetEnterOverride(std::function<void()> enter) { _enterOverride = std::move(enter); }

 private:
  Engine::Routine StartRoutine();
  static inline std::function<void()> _enterOverride;
};

}  // namespace GameCode
