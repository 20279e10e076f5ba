#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Vector2.h"

namespace Engine {

// Pushes the dynamic bodies around a point away from it, harder the closer they are:
// a shattered sprite's fragments fly apart. The push waits for the next physics step,
// so fragments that appeared this frame are in the world by then.
class ExplosionForce final : public Behaviour {
 public:
  float force = 200;
  float radius = 1;
  float upliftModifier = 0;
  // Which bodies are pushed (by their colliders' layers); all by default.
  LayerMask layerMask = LayerMask(~0u);

  // Stores the values, moves to `point` and pushes there at the next physics step.
  void doExplosion(Vector2 point, float force, float radius, float upliftModifier);
  // The push itself, now: each body inside the circle gets force x (1 - distance /
  // radius) away from the point, its direction tilted up by `upliftModifier`.
  // Returns how many bodies were pushed.
  static int Push(Vector2 point, float force, float radius, float upliftModifier, LayerMask mask = LayerMask(~0u));

  void Describe(Fields& fields) override;

 private:
  Routine PushNextStep(Vector2 point);
};

}  // namespace Engine
