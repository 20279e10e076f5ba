#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// The burst shown after an upgrade: it pops and fades each time it is shown, and hides
// its own object when the animation ends.
class UpgradeAni : public Engine::Behaviour {
 public:
  // Seconds the burst shows.
  float duration = 0.8f;

  void OnEnable() override;
  void PlayerComplete();
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
