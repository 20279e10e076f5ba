#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {
class Transform;
}

namespace GameCode {

// Keeps the camera on the player's car, a little ahead of it, easing after it.
class TestTrackCamera : public Engine::Behaviour {
 public:
  Engine::Vector2 offset{3.5f, 1.5f};
  // How quickly the camera closes the gap, per second.
  float followRate = 6;

  void Start() override;
  void LateUpdate() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Transform* Target();
  Engine::Ref<Engine::Transform> _target;
  bool _snapped = false;
};

}  // namespace GameCode
