#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
struct Collision2D;
}  // namespace Engine

namespace GameCode {

// A spring pad: a wheel landing on it throws the car up, by the impact's impulse times
// `_forceRate`, at most `_maxForce`.
class Spring : public Engine::Behaviour {
 public:
  float _maxForce = 1000;
  float _forceRate = 0.5f;

  // The force for a contact whose first point took `normalImpulse`.
  float ForceFor(float normalImpulse) const;
  float LastForce() const { return _lastForce; }

  void Awake() override;
  void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<Engine::Animator> _animator;
  float _lastForce = 0;
};

}  // namespace GameCode
