#pragma once
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class Sequence;
class Transform;
class TweenManager;

enum class LoopType : int {
  Restart = 0,      // every loop runs from the start again
  Yoyo = 1,         // odd loops run backwards
  Incremental = 2,  // every loop adds the whole change once more
};

// One running animation of a value. Tweens are made by Tweens (or TweenManager),
// owned and reused by the TweenManager, and driven once a frame after LateUpdate.
//
// A Tween& is good for the call that made it (to chain setters); keep a TweenHandle
// across frames. Setters that shape the animation (SetRelative, From, SetLoops,
// SetDelay) are meant for the frame the tween is made in, before its first update.
//
// The start value is read at the first update after the delay, so a tween chained
// after another starts from where that one ended. When the target is destroyed the
// tween ends silently: no OnUpdate, OnComplete or OnKill, since those usually belong
// to the destroyed object.
class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // loops = -1 runs for ever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: real time, so the tween keeps running while the time scale is 0.
  Tween& SetUpdate(bool unscaledTime);
  // The end value is added to the start value instead of replacing it.
  Tween& SetRelative(bool relative = true);
  // Written values are rounded to whole numbers.
  Tween& SetSnapping(bool snapping = true);
  // Kill(target), IsTweening(target) and the destroyed-target check use this.
  Tween& SetTarget(Object* target);
  // Turns the tween around: the value jumps to the given end value now and animates
  // back to where it was. With `relative`, the start is the current value plus it.
  // Call it last in the chain, after SetRelative. Punches, shakes and jumps ignore it.
  Tween& From(bool relative = false);

  Tween& OnStart(std::function<void()> callback);     // once, when the delay is over
  Tween& OnUpdate(std::function<void()> callback);    // after each new value is written
  Tween& OnComplete(std::function<void()> callback);  // once, after the last loop
  Tween& OnKill(std::function<void()> callback);      // when it ends, completed or killed

  Tween& Pause();
  Tween& Play();
  // Back to the start value, delay included, and playing.
  Tween& Restart();
  // Jumps to `seconds` of the whole run (loops included, delay not) and pauses there
  // unless `andPlay`. Reaching the end completes the tween.
  void Goto(float seconds, bool andPlay = false);
  // Ends the tween; with `complete` it first jumps to the end and calls OnComplete
  // (an endless tween just ends).
  void Kill(bool complete = false);
  // Jumps to the end value, calls OnComplete and ends. Endless tweens ignore it.
  void Complete();

  // A tween inside a sequence is active and playing while its sequence is.
  bool IsActive() const;
  bool IsPlaying() const;
  // The length of one loop, or of all loops (-1 for an endless tween); delay not counted.
  float Duration(bool includeLoops = true) const;
  // Seconds played, delay not counted.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  Object* target() const { return target_.get(); }
  bool isNested() const { return parent_ != nullptr; }

 protected:
  friend class Sequence;
  friend class TweenHandle;
  friend class TweenManager;
  friend class Tweens;

  Tween() = default;

  // Captures start values; false when the target is gone.
  virtual bool Startup();
  // Shows loop `loop` at `local` seconds into it; `backwards` on the return legs of a
  // yoyo. `fire` is false while a sequence rewinds.
  virtual void ApplyLoop(long long loop, double local, bool backwards, bool fire);
  // Back to the state before the first update, without callbacks (sequence loops).
  virtual void Rewind();
  virtual bool TargetGone() const;
  virtual bool Targets(const Object* object) const;
  // Drops callbacks and per-use state so the object can be handed out again.
  virtual void Clear();

  double loopDuration() const { return duration_; }
  // Loops times one loop; infinity for endless tweens.
  double RunDuration() const;
  // Delay plus run: the span a sequence reserves for it.
  double SpanInSequence() const;

  // The manager's per-frame step of a top-level tween.
  void Advance(double dt);
  // A sequence's step of a nested tween: `local` counts from its place in the sequence.
  void DriveTo(double local, bool fire);
  void Render(double position, bool fire);
  void Finish();
  void KillSilently() { killed_ = true; }
  bool EnsureStarted(bool fire);
  // Runs a callback; an exception in it is reported and the tween goes on. The callback
  // may replace itself or kill its tween.
  void Fire(std::function<void()>& callback);
  Tween& Root();
  const Tween& Root() const;

  // ---- bookkeeping of the manager ----
  std::uint32_t index_ = 0;
  std::uint64_t serial_ = 0;
  bool listedRunning_ = false;
  Sequence* parent_ = nullptr;

  // ---- timing ----
  float duration_ = 0;
  float delay_ = 0;
  double delayLeft_ = 0;
  double position_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool startedUp_ = false;
  bool startFired_ = false;
  bool complete_ = false;
  Ref<Object> target_;
  bool hasTarget_ = false;

  std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;

 private:
  struct Value4 {
    float x = 0, y = 0, z = 0, w = 0;
    Value4 operator+(const Value4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Value4 operator-(const Value4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Value4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  };
  template <class T>
  struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
  };

  // What is animated and how it is written.
  enum class Kind : std::uint8_t { Value, Punch, Shake, Jump };
  enum class Property : std::uint8_t { Custom, Position, LocalPosition, LocalScale, EulerZ, LocalEulerZ };
  enum Axis : std::uint8_t { X = 1, Y = 2, Z = 4, AllAxes = 7 };

  void SetDuration(float seconds);
  void SetUpTransform(Transform* transform, Property property, std::uint8_t axes, Vector3 value, float duration);
  Value4 Read() const;
  void Write(Value4 value);
  void BuildPunch();
  void BuildShake();
  Vector3 PathOffset(float share) const;
  static Value4 ToValue(Vector3 v) { return {v.x, v.y, v.z, 0}; }

  Kind kind_ = Kind::Value;
  Property property_ = Property::Custom;
  std::uint8_t axes_ = AllAxes;
  bool relative_ = false;
  bool from_ = false;
  bool fromRelative_ = false;
  bool snapping_ = false;
  Ref<Transform> transform_;
  std::variant<std::monostate, Access<float>, Access<int>, Access<Vector2>, Access<Vector3>, Access<Color>> access_;
  Value4 given_, start_, change_;

  // punches, shakes and jumps
  int vibrato_ = 10;
  float elasticity_ = 1;
  float randomness_ = 90;
  bool fadeOut_ = true;
  float jumpPower_ = 0;
  int jumps_ = 1;
  std::uint64_t seed_ = 0;
  std::vector<Vector3> points_;     // offsets from the start, the last one zero
  std::vector<float> pointTimes_;   // share of a loop at which each point is reached
};

}  // namespace Engine
