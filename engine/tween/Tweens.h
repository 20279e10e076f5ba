#pragma once
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;
class Transform;

// Makes tweens. Each returns the new tween, which plays from the next tween update
// (after this frame's LateUpdate when made before it) with an OutQuad ease on scaled
// game time. Nothing is written until that update, except by From().
//
// Transform tweens target the Transform: Kill(transform) stops them, and they end
// without callbacks when it is destroyed. A null transform gives a tween that ends
// at its first update without callbacks.
class Tweens {
 public:
  // ---- values through a getter and a setter (no target unless SetTarget) ----
  static Tween& To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  // Rounded to the nearest whole number as it goes; for counters. A name of its own so
  // that a float fade to 0 never turns into a whole-number one.
  static Tween& ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
  static Tween& To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
  static Tween& To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
  static Tween& To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  // An opacity of `target`, for the widgets that build fades on it.
  static Tween& Fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                     float duration);

  // ---- transforms: world position ----
  static Tween& Move(Transform* t, Vector3 to, float duration);
  static Tween& MoveX(Transform* t, float to, float duration);
  static Tween& MoveY(Transform* t, float to, float duration);
  static Tween& MoveZ(Transform* t, float to, float duration);
  // ---- local position ----
  static Tween& LocalMove(Transform* t, Vector3 to, float duration);
  static Tween& LocalMoveX(Transform* t, float to, float duration);
  static Tween& LocalMoveY(Transform* t, float to, float duration);
  static Tween& LocalMoveZ(Transform* t, float to, float duration);
  // ---- local scale ----
  static Tween& Scale(Transform* t, Vector3 to, float duration);
  static Tween& Scale(Transform* t, float to, float duration);
  static Tween& ScaleX(Transform* t, float to, float duration);
  static Tween& ScaleY(Transform* t, float to, float duration);
  // ---- z angle in degrees: the short way round; SetRelative turns by exactly the amount,
  // so a relative 360 is a full spin ----
  static Tween& Rotate(Transform* t, float zDegrees, float duration);
  static Tween& LocalRotate(Transform* t, float zDegrees, float duration);

  // ---- effects that end where they started (local position or scale) ----
  // Towards `punch` and back with a spring: `vibrato` swings a second, `elasticity` 0..1
  // how far each swing goes past the start.
  static Tween& PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                              bool snapping = false);
  static Tween& PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Random jolts in the x-y plane, up to `strength` per axis; `randomness` (0..180 degrees)
  // is how far each jolt may turn from straight back. The same in every run.
  static Tween& ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                              bool snapping = false, bool fadeOut = true);
  static Tween& ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween& ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true);
  static Tween& ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true);
  // Hops to `to` (world position) in `numJumps` arcs rising `jumpPower` above the
  // straight line; the ease bends the whole flight.
  static Tween& Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);
  static Tween& LocalJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);

  static Sequence& NewSequence();

  // ---- control ----
  // Ends every tween of `target` (and sequences holding one); returns how many ended.
  // A GameObject and its Transform are different targets.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static int TotalPlaying();
 private:
  // The moves, scales and turns differ only in what they animate.
  static Tween& TransformTween(Transform* t, Tween::Property property, std::uint8_t axes, Vector3 to, float duration);
};

}  // namespace Engine
