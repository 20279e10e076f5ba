#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// Spins its object about z at Speed degrees per second (negative: clockwise).
class WheelRotate : public Engine::Behaviour {
 public:
  int Speed = -120;

  void Update() override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
