#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// Keeps a countdown across scene loads for a full-screen ad placement; it only holds
// the values.
class ShowChaPing : public Engine::Behaviour {
 public:
  float ShowTime = 120;
  float ShowTimer = 0;
  bool isShow = false;

  void Awake() override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
