/*
 * Builds tweens by taking a blank one from the TweenManager and filling in its fields. Value
 * tweens store a getter and setter with an end value packed into four floats; transform tweens go
 * through SetUpTransform with a property and an axis mask. Effects begin as a transform tween and
 * then change kind_, and their scale and local variants reuse another effect and replace only
 * property_. Advancing is left to the manager, which also answers the control calls.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {

// Looked up on each call, so no manager pointer is kept here that could outlast a runtime reset.
TweenManager& Manager() { return Runtime::Get().GetSubsystem<TweenManager>(); }

}  // namespace

// ---- values ----

Tween& Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  Tween& t = Manager().NewTween();
  t.access_ = Tween::Access<float>{std::move(getter), std::move(setter)};
  // given_ has four floats whatever the value type; a single number uses the first and leaves the
  // rest zero.
  t.given_ = {endValue, 0, 0, 0};
  t.SetDuration(duration);
  return t;
}

Tween& Tweens::ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
  Tween& t = Manager().NewTween();
  t.access_ = Tween::Access<int>{std::move(getter), std::move(setter)};
  // The end value is carried as a float, which holds every whole number exactly up to 16,777,216.
  t.given_ = {static_cast<float>(endValue), 0, 0, 0};
  t.SetDuration(duration);
  return t;
}

Tween& Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration) {
  Tween& t = Manager().NewTween();
  t.access_ = Tween::Access<Vector2>{std::move(getter), std::move(setter)};
  t.given_ = {endValue.x, endValue.y, 0, 0};
  t.SetDuration(duration);
  return t;
}

Tween& Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration) {
  Tween& t = Manager().NewTween();
  t.access_ = Tween::Access<Vector3>{std::move(getter), std::move(setter)};
  t.given_ = Tween::ToValue(endValue);
  t.SetDuration(duration);
  return t;
}

Tween& Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  Tween& t = Manager().NewTween();
  t.access_ = Tween::Access<Color>{std::move(getter), std::move(setter)};
  // Alpha is the fourth component, so a colour tween drives opacity along with the colour.
  t.given_ = {endValue.r, endValue.g, endValue.b, endValue.a};
  t.SetDuration(duration);
  return t;
}

Tween& Tweens::Fade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                    float duration) {
  // An ordinary float tween has no target. Setting one is what lets Kill(target) and
  // IsTweening(target) find the fade.
  return To(std::move(getAlpha), std::move(setAlpha), to, duration).SetTarget(target);
}

// ---- transforms ----

Tween& Tweens::TransformTween(Transform* t, Tween::Property property, std::uint8_t axes, Vector3 to, float duration) {
  // `axes` says which components of `to` count, so callers that animate one axis fill the others
  // with zeros.
  Tween& tw = Manager().NewTween();
  tw.SetUpTransform(t, property, axes, to, duration);
  return tw;
}

Tween& Tweens::Move(Transform* t, Vector3 to, float duration) {
  return TransformTween(t, Tween::Property::Position, Tween::AllAxes, to, duration);
}

Tween& Tweens::MoveX(Transform* t, float to, float duration) {
  // The zeros are fillers outside the X mask, not destinations for y and z.
  return TransformTween(t, Tween::Property::Position, Tween::X, {to, 0, 0}, duration);
}

Tween& Tweens::MoveY(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::Position, Tween::Y, {0, to, 0}, duration);
}

Tween& Tweens::MoveZ(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::Position, Tween::Z, {0, 0, to}, duration);
}

Tween& Tweens::LocalMove(Transform* t, Vector3 to, float duration) {
  return TransformTween(t, Tween::Property::LocalPosition, Tween::AllAxes, to, duration);
}

Tween& Tweens::LocalMoveX(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::LocalPosition, Tween::X, {to, 0, 0}, duration);
}

Tween& Tweens::LocalMoveY(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::LocalPosition, Tween::Y, {0, to, 0}, duration);
}

Tween& Tweens::LocalMoveZ(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::LocalPosition, Tween::Z, {0, 0, to}, duration);
}

Tween& Tweens::Scale(Transform* t, Vector3 to, float duration) {
  return TransformTween(t, Tween::Property::LocalScale, Tween::AllAxes, to, duration);
}

// One factor for all three axes: 2 becomes {2, 2, 2}, z included.
Tween& Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

Tween& Tweens::ScaleX(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::LocalScale, Tween::X, {to, 0, 0}, duration);
}

Tween& Tweens::ScaleY(Transform* t, float to, float duration) {
  return TransformTween(t, Tween::Property::LocalScale, Tween::Y, {0, to, 0}, duration);
}

Tween& Tweens::Rotate(Transform* t, float zDegrees, float duration) {
  // A turn needs one number, so the angle travels in the x component under the X mask. The
  // rotation is still about z, which the property decides.
  return TransformTween(t, Tween::Property::EulerZ, Tween::X, {zDegrees, 0, 0}, duration);
}

Tween& Tweens::LocalRotate(Transform* t, float zDegrees, float duration) {
  return TransformTween(t, Tween::Property::LocalEulerZ, Tween::X, {zDegrees, 0, 0}, duration);
}

// ---- effects ----

Tween& Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                             bool snapping) {
  Tween& tw = Manager().NewTween();
  // `punch` goes in where a move would pass its destination; the kind set below marks it as a
  // swing instead.
  tw.SetUpTransform(t, Tween::Property::LocalPosition, Tween::AllAxes, punch, duration);
  tw.kind_ = Tween::Kind::Punch;
  tw.vibrato_ = vibrato;
  tw.elasticity_ = elasticity;
  tw.snapping_ = snapping;
  return tw;
}

Tween& Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween& tw = PunchPosition(t, punch, duration, vibrato, elasticity, false);
  // The tween was set up for LocalPosition. Replacing the property right away is enough because
  // the tween first runs at a later update, and the caller gets it already changed.
  tw.property_ = Tween::Property::LocalScale;
  return tw;
}

Tween& Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
  TweenManager& manager = Manager();
  Tween& tw = manager.NewTween();
  tw.SetUpTransform(t, Tween::Property::LocalPosition, Tween::AllAxes, strength, duration);
  tw.kind_ = Tween::Kind::Shake;
  tw.vibrato_ = vibrato;
  tw.randomness_ = randomness;
  tw.snapping_ = snapping;
  tw.fadeOut_ = fadeOut;
  // Every shake draws the next seed, so two shakes made in a row get different ones, while the
  // same order of calls gives the same seeds in each run.
  tw.seed_ = manager.NextSeed();
  return tw;
}

Tween& Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                             bool fadeOut) {
  // Names Vector3 outright so that the call picks the vector overload and does not come back here.
  return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween& Tweens::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // Going through the vector ShakePosition means a scale shake also draws exactly one seed.
  // Snapping is fixed to false, as this call offers no such option.
  Tween& tw = ShakePosition(t, duration, strength, vibrato, randomness, false, fadeOut);
  tw.property_ = Tween::Property::LocalScale;
  return tw;
}

Tween& Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween& Tweens::Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration) {
  Tween& tw = Manager().NewTween();
  tw.SetUpTransform(t, Tween::Property::Position, Tween::AllAxes, to, duration);
  tw.kind_ = Tween::Kind::Jump;
  tw.jumpPower_ = jumpPower;
  // There is at least one hop: 0 or -3 becomes 1, and 3 stays 3.
  tw.jumps_ = std::max(1, numJumps);
  return tw;
}

Tween& Tweens::LocalJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration) {
  Tween& tw = Jump(t, to, jumpPower, numJumps, duration);
  // Jump sets up a world position; with the property replaced, `to` is taken as a local position.
  tw.property_ = Tween::Property::LocalPosition;
  return tw;
}

Sequence& Tweens::NewSequence() { return Manager().NewSequence(); }

// ---- control ----

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }

int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }

bool Tweens::IsTweening(const Object* target) { return Manager().IsTweening(target); }

// A sequence counts as one here, because the manager skips tweens that have a parent.
int Tweens::TotalPlaying() { return Manager().TotalPlaying(); }

}  // namespace Engine
