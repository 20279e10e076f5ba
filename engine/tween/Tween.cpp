/*
 * Runs a single tween from its setters to its last callback. Advance steps a top-level tween and
 * DriveTo a nested one; both go through EnsureStarted, which captures the start values once, and
 * then Render, which splits the position into a loop and a time within it. ApplyLoop turns those
 * into a value, and Write hands it to the transform or setter. Values of every type travel as four
 * floats. Render also detects the end: a top-level tween is killed there, while a nested one is
 * only marked complete so that its sequence can play it again.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

namespace Engine {

namespace {

// Frame times are floats summed in double; this much short of the end counts as the end,
// so that a 0.5 s tween at 60 frames a second ends on frame 30.
constexpr double kEpsilon = 1e-6;

// Zero is a valid length: such a tween is at its end on its first render.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

// The state moves by a fixed step on each call and the result depends on nothing else, so the same
// seed gives the same shake.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, as many as a float holds exactly, and scales them by 2^-24. The result
// runs from 0 to just below 1.
float Random01(std::uint64_t& state) { return static_cast<float>(SplitMix(state) >> 40) * (1.0f / 16777216.0f); }

// Joins several lambdas into one object with an overload for each, so that std::visit picks the
// one matching the type held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// ---- setters ----

Tween& Tween::SetDelay(float seconds) {
  delay_ = SafeSeconds(seconds);
  // Once the delay is over, a new one waits for the next Restart instead of stopping a tween that
  // is already moving.
  if (!startFired_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Other code tests for exactly -1, so each negative count is stored as -1: -5 becomes -1, and 0
  // becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  target_ = target;
  // Tells a tween that had no target from one whose target was destroyed; target_ is null in both
  // cases.
  hasTarget_ = target != nullptr;
  return *this;
}

Tween& Tween::From(bool relative) {
  const bool animatesNothing = property_ == Property::Custom && std::holds_alternative<std::monostate>(access_);
  if (kind_ != Kind::Value || startFired_ || animatesNothing) return *this;  // sequences too
  from_ = true;
  fromRelative_ = relative;
  startedUp_ = false;
  // Startup has to read the current value before Write replaces it, because that value is the end.
  // With the property at 5 and 2 given, this writes 2 and the tween runs back to 5. Setting
  // startedUp_ stops EnsureStarted from reading again later.
  if (!TargetGone() && Startup()) {
    startedUp_ = true;
    Write(start_);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return *this;
}

// ---- control ----

namespace {
bool RefuseNested(const Tween& t) {
  if (!t.isNested()) return false;
  Debug::LogWarning("A tween inside a sequence follows the sequence; control the sequence instead");
  return true;
}
}  // namespace

Tween& Tween::Pause() {
  if (!RefuseNested(*this)) paused_ = true;
  return *this;
}

Tween& Tween::Play() {
  if (!RefuseNested(*this)) paused_ = false;
  return *this;
}

Tween& Tween::Restart() {
  if (killed_ || RefuseNested(*this)) return *this;
  // Start values are kept, not read again, and startFired_ stays set, so OnStart does not run a
  // second time.
  if (startedUp_) Rewind();
  position_ = 0;
  delayLeft_ = delay_;
  complete_ = false;
  paused_ = false;
  return *this;
}

void Tween::Goto(float seconds, bool andPlay) {
  if (killed_ || RefuseNested(*this)) return;
  if (TargetGone()) {
    KillSilently();
    return;
  }
  if (!EnsureStarted(true)) return;
  delayLeft_ = 0;
  // NaN and infinity go to 0. For three loops of 1 s, 5 becomes 3, which completes the tween; an
  // endless one has no upper limit.
  position_ = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, RunDuration());
  Render(position_, true);
  if (!killed_) paused_ = !andPlay;
}

void Tween::Kill(bool complete) {
  if (killed_ || RefuseNested(*this)) return;
  if (complete && loops_ != -1) {
    Complete();
    // Finish has already called OnKill by now, so going on would call it twice.
    if (killed_) return;
  }
  // Set before the callback, so that a Kill from inside it returns at once.
  killed_ = true;
  Fire(onKill_);
}

void Tween::Complete() {
  if (killed_ || RefuseNested(*this) || loops_ == -1) return;
  if (TargetGone()) {
    KillSilently();
    return;
  }
  if (!EnsureStarted(true)) return;
  delayLeft_ = 0;
  position_ = RunDuration();
  Render(position_, true);
}

// ---- queries ----

Tween& Tween::Root() {
  // Killing and pausing are decided on the outermost sequence, so nested tweens look there for
  // their state.
  Tween* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

const Tween& Tween::Root() const {
  const Tween* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Tween::IsActive() const { return !Root().killed_; }

bool Tween::IsPlaying() const {
  const Tween& root = Root();
  return !root.killed_ && !root.paused_;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  return loops_ == -1 ? -1.0f : duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0) return static_cast<float>(position_);
  return static_cast<float>(position_ - std::floor(position_ / duration_) * duration_);
}

int Tween::CompletedLoops() const {
  if (duration_ <= 0) return complete_ ? std::max(loops_, 0) : 0;
  // The small margin counts a loop whose summed frame times fall just short: 1.9999999 s of 1 s
  // loops gives 2.
  auto done = static_cast<long long>(std::floor(position_ / duration_ + kEpsilon));
  if (loops_ != -1) done = std::min<long long>(done, loops_);
  return static_cast<int>(std::min<long long>(done, std::numeric_limits<int>::max()));
}

double Tween::RunDuration() const {
  // Infinity lets the end tests and clamps work for endless tweens without a special case, as no
  // position reaches it.
  if (loops_ == -1) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

double Tween::SpanInSequence() const { return delay_ + RunDuration(); }

bool Tween::TargetGone() const {
  if (hasTarget_ && !target_) return true;
  // Checked apart from target_, since SetTarget may have pointed that at another object while the
  // transform is still what gets written.
  return property_ != Property::Custom && !transform_;
}

bool Tween::Targets(const Object* object) const { return object && hasTarget_ && target_.get() == object; }

// ---- the step ----

void Tween::Fire(std::function<void()>& callback) {
  if (!callback) return;
  // Moved out while it runs, so that the callback may set a new one on this tween
  // without destroying itself mid-call.
  std::function<void()> running = std::move(callback);
  // A moved-from std::function may hold anything, so it is emptied here for the test below to show
  // whether a new callback was set.
  callback = nullptr;
  Runtime::Get().Guard([&] { running(); });
  if (!callback) callback = std::move(running);
}

bool Tween::EnsureStarted(bool fire) {
  if (!startedUp_) {
    if (!Startup()) {
      Root().KillSilently();
      return false;
    }
    startedUp_ = true;
  }
  if (!startFired_) {
    // Separate from startedUp_, because From() captures values early while OnStart still waits for
    // the delay. It is set before the call, so a callback that calls Goto does not fire OnStart
    // again.
    startFired_ = true;
    if (fire) Fire(onStart_);
    if (Root().killed_) return false;
  }
  return true;
}

void Tween::Advance(double dt) {
  if (killed_ || paused_) return;
  if (TargetGone()) {
    KillSilently();
    return;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > kEpsilon) return;
    // Time left over from the delay goes into the tween: with 0.010 s to wait and a 0.016 s frame,
    // it starts 0.006 s in.
    dt = std::max(0.0, -delayLeft_);
    delayLeft_ = 0;
  }
  if (!EnsureStarted(true)) return;
  position_ += dt;
  Render(position_, true);
}

void Tween::DriveTo(double local, bool fire) {
  // Nested tweens work out the delay from the position and leave delayLeft_ alone, so the sequence
  // can move either way. With a 0.5 s delay, a local time of 1 is 0.5 s into the run.
  const double pos = local - delay_;
  const double run = RunDuration();
  if (pos < 0) {
    // The sequence went back to before this tween began: show its start again.
    if (startedUp_ && (position_ > 0 || complete_)) Rewind();
    return;
  }
  if (!EnsureStarted(fire)) return;
  // Seek drives finished entries on each forward step. Writing them again would overwrite a later
  // tween of the same property and repeat OnUpdate.
  if (complete_ && pos >= run - kEpsilon) return;
  position_ = std::min(pos, run);
  Render(position_, fire);
  // Moving back before the end allows OnComplete to fire the next time the end is reached.
  if (position_ < run - kEpsilon) complete_ = false;
}

void Tween::Render(double position, bool fire) {
  const double d = duration_;
  long long loop = 0;
  double local = 0;
  bool done = false;
  // The end belongs to the last loop, not to a new one. For three loops of 2 s, position 5 is loop
  // 2 at 1 s, and position 6 is loop 2 at 2 s instead of loop 3 at 0.
  if (loops_ != -1 && position >= RunDuration() - kEpsilon) {
    done = true;
    loop = loops_ - 1;
    local = d;
  } else if (d > 0) {
    loop = static_cast<long long>(std::floor(position / d));
    local = std::max(0.0, position - static_cast<double>(loop) * d);
  }
  // Loops count from 0, so a yoyo of two loops ends on a backward leg, at its start value.
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 != 0;
  ApplyLoop(loop, local, backwards, fire);
  if (Root().killed_) return;
  if (fire) {
    Fire(onUpdate_);
    if (Root().killed_) return;
  }
  if (done && !complete_) {
    complete_ = true;
    if (parent_) {
      if (fire) Fire(onComplete_);
    } else {
      Finish();
    }
  }
}

void Tween::Finish() {
  // Marked dead before the callbacks, so a Kill or Restart inside OnComplete does nothing and
  // OnKill runs once.
  killed_ = true;
  complete_ = true;
  Fire(onComplete_);
  Fire(onKill_);
}

void Tween::Rewind() {
  // A tween that has not started has no captured start value to show.
  if (!startedUp_) return;
  position_ = 0;
  complete_ = false;
  ApplyLoop(0, 0, false, false);
}

// A reused tween must look newly made, so these values match the defaults in the class and a new
// field needs a line here too. index_ and serial_ are left as they are.
void Tween::Clear() {
  parent_ = nullptr;
  listedRunning_ = false;
  duration_ = 0;
  delay_ = 0;
  delayLeft_ = 0;
  position_ = 0;
  loops_ = 1;
  loopType_ = LoopType::Restart;
  ease_ = Ease::OutQuad;
  unscaled_ = paused_ = killed_ = startedUp_ = startFired_ = complete_ = false;
  target_ = nullptr;
  hasTarget_ = false;
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
  kind_ = Kind::Value;
  property_ = Property::Custom;
  axes_ = AllAxes;
  relative_ = from_ = fromRelative_ = snapping_ = false;
  transform_ = nullptr;
  // Destroys the getter and setter, and with them whatever they captured.
  access_ = std::monostate{};
  given_ = start_ = change_ = Value4{};
  vibrato_ = 10;
  elasticity_ = 1;
  randomness_ = 90;
  fadeOut_ = true;
  jumpPower_ = 0;
  jumps_ = 1;
  seed_ = 0;
  points_.clear();
  pointTimes_.clear();
}

// ---- values ----

void Tween::SetDuration(float seconds) { duration_ = SafeSeconds(seconds); }

void Tween::SetUpTransform(Transform* transform, Property property, std::uint8_t axes, Vector3 value,
                           float duration) {
  transform_ = transform;
  target_ = transform;
  hasTarget_ = true;  // a null transform ends the tween at its first update
  property_ = property;
  axes_ = axes;
  given_ = ToValue(value);
  SetDuration(duration);
}

Tween::Value4 Tween::Read() const {
  // Transform properties need a live transform here; Startup checks that before it calls this.
  Transform* t = transform_.get();
  switch (property_) {
    case Property::Custom:
      return std::visit(Overloaded{
                            [](const std::monostate&) { return Value4{}; },
                            [](const Access<float>& a) { return Value4{a.get(), 0, 0, 0}; },
                            [](const Access<int>& a) { return Value4{static_cast<float>(a.get()), 0, 0, 0}; },
                            [](const Access<Vector2>& a) {
                              Vector2 v = a.get();
                              return Value4{v.x, v.y, 0, 0};
                            },
                            [](const Access<Vector3>& a) { return ToValue(a.get()); },
                            [](const Access<Color>& a) {
                              Color c = a.get();
                              return Value4{c.r, c.g, c.b, c.a};
                            },
                        },
                        access_);
    case Property::Position: return ToValue(t->position());
    case Property::LocalPosition: return ToValue(t->localPosition());
    case Property::LocalScale: return ToValue(t->localScale());
    case Property::EulerZ: return {t->eulerZ(), 0, 0, 0};
    case Property::LocalEulerZ: return {t->localEulerZ(), 0, 0, 0};
  }
  return {};
}

void Tween::Write(Value4 v) {
  // std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
  if (snapping_) v = {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
  if (property_ == Property::Custom) {
    std::visit(Overloaded{
                   [](std::monostate&) {},
                   [&](Access<float>& a) { a.set(v.x); },
                   [&](Access<int>& a) { a.set(static_cast<int>(std::lround(v.x))); },
                   [&](Access<Vector2>& a) { a.set({v.x, v.y}); },
                   [&](Access<Vector3>& a) { a.set({v.x, v.y, v.z}); },
                   [&](Access<Color>& a) { a.set({v.x, v.y, v.z, v.w}); },
               },
               access_);
    return;
  }
  Transform* t = transform_.get();
  if (!t) return;
  // The other axes are read at the moment of writing, so tweens on different axes of one transform
  // can run side by side.
  auto merge = [&](Vector3 current) {
    if (axes_ & X) current.x = v.x;
    if (axes_ & Y) current.y = v.y;
    if (axes_ & Z) current.z = v.z;
    return current;
  };
  switch (property_) {
    case Property::Position: t->SetPosition(axes_ == AllAxes ? Vector3{v.x, v.y, v.z} : merge(t->position())); break;
    case Property::LocalPosition:
      t->SetLocalPosition(axes_ == AllAxes ? Vector3{v.x, v.y, v.z} : merge(t->localPosition()));
      break;
    case Property::LocalScale:
      t->SetLocalScale(axes_ == AllAxes ? Vector3{v.x, v.y, v.z} : merge(t->localScale()));
      break;
    case Property::EulerZ: t->SetEulerZ(v.x); break;
    case Property::LocalEulerZ: t->SetLocalEulerZ(v.x); break;
    case Property::Custom: break;
  }
}

bool Tween::Startup() {
  if (property_ == Property::Custom) {
    bool usable = std::visit(Overloaded{
                                 [](const std::monostate&) { return false; },
                                 [](const auto& a) { return a.get && a.set; },
                             },
                             access_);
    if (!usable) {
      Debug::LogError("A tween was made without a getter or a setter; it is dropped");
      return false;
    }
  } else if (!transform_) {
    return false;
  }
  const Value4 current = Read();
  // Axes a tween does not animate keep their current value.
  auto pick = [&](Value4 wanted) {
    // With only X animated, a wanted (5, 0, 0) and a current (1, 2, 3) give (5, 2, 3), which
    // leaves no change on Y and Z.
    if (property_ == Property::Custom) return wanted;
    return Value4{axes_ & X ? wanted.x : current.x, axes_ & Y ? wanted.y : current.y,
                  axes_ & Z ? wanted.z : current.z, 0};
  };
  switch (kind_) {
    case Kind::Value: {
      const bool relative = relative_ || (from_ && fromRelative_);
      Value4 end;
      // From swaps the ends: at 3 with a relative 2, a normal tween goes from 3 to 5 and a From
      // tween from 5 to 3.
      if (from_) {
        start_ = relative ? current + given_ : pick(given_);
        end = current;
      } else {
        start_ = current;
        end = relative ? current + given_ : pick(given_);
      }
      change_ = end - start_;
      const bool angle = property_ == Property::EulerZ || property_ == Property::LocalEulerZ;
      // Plain subtraction would turn from 350 to 10 by going back 340 degrees. Relative turns keep
      // the given amount, so 720 makes two full turns.
      if (angle && !relative) change_.x = Mathf::DeltaAngle(start_.x, end.x);
      break;
    }
    case Kind::Punch:
      start_ = current;
      change_ = {};
      BuildPunch();
      break;
    case Kind::Shake:
      start_ = current;
      change_ = {};
      BuildShake();
      break;
    case Kind::Jump:
      start_ = current;
      change_ = (relative_ ? current + given_ : given_) - current;
      break;
  }
  return true;
}

void Tween::ApplyLoop(long long loop, double local, bool backwards, bool fire) {
  const double d = duration_;
  float share = d > 0 ? static_cast<float>(std::clamp(local / d, 0.0, 1.0)) : 1.0f;
  if (backwards) share = 1 - share;
  Value4 base = start_;
  // Each finished loop moves the base by one whole change: from 0 with a change of 10, halfway
  // through loop 2 on a linear ease is 25.
  if (loopType_ == LoopType::Incremental && loop > 0) base = start_ + change_ * static_cast<float>(loop);
  switch (kind_) {
    case Kind::Value: Write(base + change_ * Easing::Evaluate(ease_, share)); break;
    case Kind::Punch:
    // The ease is not applied to the share here, since PathOffset eases each leg by itself.
    case Kind::Shake: Write(start_ + ToValue(PathOffset(share))); break;
    case Kind::Jump: {
      float e = Easing::Evaluate(ease_, share);
      Value4 v = base + change_ * e;
      // Each hop is a parabola over its share of the flight, peaking at jumpPower.
      float hop = e * static_cast<float>(jumps_);
      // The fraction is the place within the current hop. With two hops, e = 0.25 gives 0.5, the
      // peak, and e = 0.5 gives 0, back on the ground.
      hop -= std::floor(hop);
      v.y += jumpPower_ * 4 * hop * (1 - hop);
      Write(v);
      break;
    }
  }
}

// ---- punches and shakes: a path of offsets, each leg eased on its own ----

void Tween::BuildPunch() {
  // vibrato_ counts swings per second: 10 over 0.5 s makes 5 points. The minimum of 2 also keeps n
  // - 1 from dividing by zero below.
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration_));
  const Vector3 punch{given_.x, given_.y, given_.z};
  const float elasticity = Mathf::Clamp01(elasticity_);
  points_.resize(static_cast<size_t>(n));
  pointTimes_.resize(static_cast<size_t>(n));
  // Later swings are smaller and slower, like a spring settling.
  const float total = static_cast<float>(n * (n + 1)) / 2;
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    if (i == n - 1) {
      points_[i] = Vector3::zero();
    } else {
      float amplitude = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
      // Odd points swing to the opposite side, scaled by the elasticity; at 0 they return only to
      // the start.
      float side = i % 2 == 0 ? 1.0f : -elasticity;
      points_[i] = punch * (amplitude * side);
    }
    // Leg i lasts i + 1 parts of the total. With four points the total is 10, and the times are
    // 0.1, 0.3, 0.6 and 1.
    sum += static_cast<float>(i + 1);
    pointTimes_[i] = sum / total;
  }
  pointTimes_.back() = 1;
}

void Tween::BuildShake() {
  const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration_));
  const float randomness = std::clamp(randomness_, 0.0f, 180.0f);
  // Works on a copy, so seed_ is unchanged and building again gives the same path.
  std::uint64_t state = seed_;
  float angle = Random01(state) * 360;
  points_.resize(static_cast<size_t>(n));
  pointTimes_.resize(static_cast<size_t>(n));
  // The last point is left out and set to zero after the loop. With a randomness of 0 the jolts
  // stay on one line, and at 180 they may head in any direction.
  for (int i = 0; i < n - 1; ++i) {
    // Each jolt heads roughly back the way the last one came.
    if (i > 0) angle = angle - 180 + (Random01(state) * 2 - 1) * randomness;
    // With five points the fading strengths are 1, 0.75, 0.5 and 0.25.
    float amplitude = fadeOut_ ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    float rad = angle * Mathf::Deg2Rad;
    points_[i] = {std::cos(rad) * given_.x * amplitude, std::sin(rad) * given_.y * amplitude, 0};
    // Legs are equally long, unlike those of a punch.
    pointTimes_[i] = static_cast<float>(i + 1) / static_cast<float>(n);
  }
  points_.back() = Vector3::zero();
  pointTimes_.back() = 1;
}

Vector3 Tween::PathOffset(float share) const {
  if (points_.empty()) return {};
  // Finds the leg that ends at or after the share. With times 0.1, 0.3, 0.6 and 1, a share of 0.2
  // gives i = 1 and s = 0.5, halfway between the first two points.
  size_t i = static_cast<size_t>(std::lower_bound(pointTimes_.begin(), pointTimes_.end(), share) - pointTimes_.begin());
  if (i >= points_.size()) i = points_.size() - 1;
  // The first leg has no point before it and sets out from a zero offset at time 0.
  const float t0 = i ? pointTimes_[i - 1] : 0.0f;
  const Vector3 p0 = i ? points_[i - 1] : Vector3::zero();
  const float span = pointTimes_[i] - t0;
  const float s = span > 0 ? Mathf::Clamp01((share - t0) / span) : 1.0f;
  return p0 + (points_[i] - p0) * Easing::Evaluate(ease_, s);
}

}  // namespace Engine
