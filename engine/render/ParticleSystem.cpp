/*
 * Simulates and draws flat particles held in one array, where the first alive_ slots are live and
 * the rest are free. Update hands the frame time to Simulate, which ages and moves the live
 * particles, then works out how many new ones are owed and has Spawn fill free slots. For world
 * and view particles a running extent is kept along the way, and NoteMoved uses it to decide
 * whether the box bounds() last returned still serves. Draw turns the live particles into
 * triangles in pixels. Awake or Play has to size the pool before anything can be spawned.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/WorldView.h"

namespace Engine {

REGISTER_COMPONENT(ParticleSystem, "Engine.ParticleSystem");

// Stands above Describe because a specialisation must be declared before the first use that would
// instantiate it. A missing key falls back to the struct's own default, 0 for the time and 10 for
// the count.
template <>
struct FieldCodec<ParticleBurst> {
  static void Read(const nlohmann::json& j, ParticleBurst& b, FieldContext&) {
    b.time = j.value("time", 0.0f);
    b.count = j.value("count", 10);
  }
  static void Write(nlohmann::json& j, const ParticleBurst& b, FieldContext&) { j = {{"time", b.time}, {"count", b.count}}; }
};

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

float ParticleSystem::Random01() {
  // Its own generator: the same effect runs the same way in every run.
  seed_ = seed_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  // Mixes in the creation number so that systems with equal settings do not throw their particles
  // in step.
  seed_ ^= static_cast<std::uint32_t>(creationSequence() * 2654435761u);
  particles_.assign(static_cast<size_t>(std::max(0, maxParticles)), Particle{});
}

void ParticleSystem::OnEnable() {
  WorldDrawable::OnEnable();
  // Forgets the old place, so a jump made while disabled does not count as distance travelled.
  haveLastOrigin_ = false;
  if (playOnAwake) Play();
}

// Restarts the clock and the emission debts but leaves live particles flying. It is also where a
// changed maxParticles takes effect, since Spawn is limited by the pool's size and not by the
// setting.
void ParticleSystem::Play() {
  if (static_cast<int>(particles_.size()) != std::max(0, maxParticles)) {
    particles_.resize(static_cast<size_t>(std::max(0, maxParticles)));
    // A smaller pool keeps only the particles that still fit in it.
    if (alive_ > static_cast<int>(particles_.size())) {
      alive_ = static_cast<int>(particles_.size());
      // The extent only ever grows between resets, so the particles cut off would go on widening
      // it unless it is rebuilt from those that remain.
      ResetExtent();
      if (KeepsExtent())
        for (int i = 0; i < alive_; ++i) Extend(particles_[static_cast<size_t>(i)]);
    }
  }
  playing_ = true;
  time_ = 0;
  nextBurst_ = 0;
  rateDebt_ = distanceDebt_ = 0;
  haveLastOrigin_ = false;
}

void ParticleSystem::Stop() { playing_ = false; }

// Empties the air without stopping emission: a playing system goes on spawning at its next step.
void ParticleSystem::Clear() {
  alive_ = 0;
  NoteMoved();
}

// Works on a stopped system too, and Simulate then ages the particles until they die. What does
// not fit in the pool is dropped.
void ParticleSystem::Emit(int count) {
  Spawn(count);
  NoteMoved();
}

void ParticleSystem::ResetExtent() {
  // An inside-out box: the first Extend sets both sides of each axis, whatever the position.
  lowX_ = lowY_ = 1e30f;
  highX_ = highY_ = -1e30f;
  biggest_ = 0;
}


Vector2 ParticleSystem::Origin() const {
  const Vector3 p = transform()->position();
  return {p.x, p.y};
}

Vector2 ParticleSystem::ParticlePosition(int i) const {
  if (i < 0 || i >= alive_) return {};
  const Particle& p = particles_[static_cast<size_t>(i)];
  if (viewportSpace) {
    const Camera* cam = Camera::main();
    const Vector3 a = cam ? cam->ViewportToWorldPoint({viewportAnchor.x, viewportAnchor.y, 0}) : Vector3{0, 0, 0};
    return Vector2{a.x, a.y} + p.position;
  }
  if (simulationSpace == ParticleSimulationSpace::World) return p.position;
  const Vector3 w = transform()->TransformPoint({p.position.x, p.position.y, 0});
  return {w.x, w.y};
}

// Only world particles start from the emitter's place. Local and view ones are stored relative to
// it, so the transform is not asked for a position they would not use.
void ParticleSystem::Spawn(int count) {
  if (count <= 0) return;
  const bool world = simulationSpace == ParticleSimulationSpace::World && !viewportSpace;
  Spawn(count, world ? Origin() : Vector2{0, 0});
}

// Each particle takes seven draws from the generator, even where a minimum equals its maximum.
// Adding, removing or reordering a draw changes every effect that follows from the same seed.
void ParticleSystem::Spawn(int count, Vector2 origin) {
  if (count <= 0) return;
  if (alive_ == 0) ResetExtent();
  const bool keepBox = KeepsExtent();
  const bool world = simulationSpace == ParticleSimulationSpace::World && !viewportSpace;
  if (!world) origin = {0, 0};
  // World particles take the emitter's turn here, once; local ones get it later through the
  // transform, and adding it here would turn them twice.
  const float base = (direction + (world ? transform()->eulerZ() : 0.0f)) * kDegToRad;
  for (int n = 0; n < count && alive_ < static_cast<int>(particles_.size()); ++n) {
    Particle& p = particles_[static_cast<size_t>(alive_++)];
    // Half the spread falls on each side: direction 90 with spread 30 gives angles from 75 to 105
    // degrees.
    const float angle = base + (Random01() - 0.5f) * spread * kDegToRad;
    const Vector2 dir{std::cos(angle), std::sin(angle)};
    // The root spreads the starts evenly over the disc: a quarter of the draws fall within half
    // the radius, which is a quarter of the area. Without it they would crowd the centre.
    const float r = radius * std::sqrt(Random01());
    const float ra = Random01() * 2 * std::numbers::pi_v<float>;
    p.position = origin + Vector2{std::cos(ra) * r + (Random01() - 0.5f) * lineWidth, std::sin(ra) * r};
    p.velocity = dir * Range(startSpeedMin, startSpeedMax);
    p.age = 0;
    // The floor keeps the lifetime above zero, since Draw divides the age by it.
    p.lifetime = std::max(0.01f, Range(startLifetimeMin, startLifetimeMax));
    p.size = Range(startSizeMin, startSizeMax);
    if (keepBox) Extend(p);
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Moves the old particles first and spawns afterwards, so a new one is drawn at its starting point
// with age 0. The extent is rebuilt from nothing in the same pass.
void ParticleSystem::Simulate(float dt) {
  // Stopped with nothing left in the air: nothing to age or emit.
  if (dt <= 0 || (alive_ == 0 && !playing_)) return;
  // Remembered before the pass so that the death of the last particle is still reported.
  const bool hadParticles = alive_ > 0;
  const bool keepBox = KeepsExtent();
  ResetExtent();
  // Age and move; the dead swap with the last live one.
  const Vector2 g = alive_ > 0 ? Physics2D::gravity() * gravityModifier : Vector2{};
  // Drag 2 over a 0.1 second step keeps 0.8 of the speed. The clamp makes a long step stop the
  // particle instead of throwing it backwards.
  const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved into this slot has not been aged yet in
      // this step. The order of the live particles is therefore not kept.
      p = particles_[static_cast<size_t>(--alive_)];
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position = p.position + p.velocity * dt;
    if (keepBox) Extend(p);
    ++i;
  }
  if (!playing_) {
    if (hadParticles) NoteMoved();
    return;
  }
  const float before = time_;
  time_ += dt;
  if (emissionEnabled) {
    // Fractions are carried over, so slow rates work at any frame rate: 10 a second over 0.25
    // seconds owes 2.5, of which 2 are born now and 0.5 waits.
    rateDebt_ += rateOverTime * dt;
    const Vector2 origin = Origin();
    if (rateOverDistance > 0 && haveLastOrigin_) distanceDebt_ += (origin - lastOrigin_).magnitude() * rateOverDistance;
    lastOrigin_ = origin;
    haveLastOrigin_ = true;
    int count = static_cast<int>(rateDebt_) + static_cast<int>(distanceDebt_);
    rateDebt_ -= std::floor(rateDebt_);
    distanceDebt_ -= std::floor(distanceDebt_);
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_ && bursts[nextBurst_].time >= before - 1e-6f;
         ++nextBurst_)
      count += bursts[nextBurst_].count;
    Spawn(count, origin);
  }
  if (time_ >= duration) {
    if (looping) {
      // Keeps the time past the end: with duration 1, a clock at 2.3 goes back to 0.3. A duration
      // of zero would divide by zero, so the clock restarts at 0 instead.
      time_ -= duration > 0 ? duration * std::floor(time_ / duration) : time_;
      nextBurst_ = 0;
    } else {
      playing_ = false;
    }
  }
  if (hadParticles || alive_ > 0) NoteMoved();
}

void ParticleSystem::NoteMoved() {
  // The box goes from the emitter's moves only unless told: world particles say so when
  // they leave the box last handed out (or all die, or the first is born); local and
  // view ones move with things the renderer does not watch, so they always say so.
  const bool world = simulationSpace == ParticleSimulationSpace::World && !viewportSpace;
  if (!world || alive_ == 0 || !shown_) {
    if (alive_ > 0 || shown_) MarkBoundsDirty();
    return;
  }
  const Rect now = KeptBox();
  // A box still inside the one handed out needs no report. Only leaving it on some side marks the
  // bounds, and growShown_ then asks bounds() for spare room.
  if (now.x < shownBox_.x || now.y < shownBox_.y || now.xMax() > shownBox_.xMax() || now.yMax() > shownBox_.yMax()) {
    growShown_ = true;
    MarkBoundsDirty();
  }
}

// Needs at least one live particle, since an empty extent is inside out; both callers check that
// first.
Rect ParticleSystem::KeptBox() const {
  // View particles are all shifted by one anchor: the kept box, shifted the same way,
  // is the box of the shifted points.
  Vector2 shift{0, 0};
  if (viewportSpace) {
    const Camera* cam = Camera::main();
    const Vector3 a = cam ? cam->ViewportToWorldPoint({viewportAnchor.x, viewportAnchor.y, 0}) : Vector3{0, 0, 0};
    shift = {a.x, a.y};
  }
  const float x0 = shift.x + lowX_, y0 = shift.y + lowY_, x1 = shift.x + highX_, y1 = shift.y + highY_;
  const float big = biggest_ * 4;  // sizes grow over life and sparks stretch
  return {x0 - big, y0 - big, x1 - x0 + 2 * big, y1 - y0 + 2 * big};
}

// The result points into a buffer that bounds() and Draw share, so it holds only until the next
// call.
const Vector3* ParticleSystem::LocalToWorld() const {
  worldPoints_.resize(static_cast<size_t>(alive_));
  for (int i = 0; i < alive_; ++i) {
    const Vector2 p = particles_[static_cast<size_t>(i)].position;
    worldPoints_[static_cast<size_t>(i)] = {p.x, p.y, 0};
  }
  transform()->TransformPoints(worldPoints_.data(), alive_);
  return worldPoints_.data();
}

// Finds the pair of keys around t and blends them. With keys 0, 1, 0 and t 0.75, x is 1.5, i is 1
// and the result is 0.5. No keys means 1, which leaves the size as it is.
float ParticleSystem::SampleKeys(const std::vector<float>& keys, float t) {
  if (keys.empty()) return 1;
  if (keys.size() == 1) return keys[0];
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  // Stops at the last pair, so that t = 1 gives the last key and does not read past the end.
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return keys[i] + (keys[i + 1] - keys[i]) * (x - static_cast<float>(i));
}

Color ParticleSystem::SampleKeys(const std::vector<Color>& keys, float t) {
  if (keys.empty()) return Color::white();
  if (keys.size() == 1) return keys[0];
  const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return Color::Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// Besides returning the box it records what was handed out, in shownBox_ and shown_, which
// NoteMoved relies on. Local particles take the slow way, through every world point.
Rect ParticleSystem::bounds() const {
  if (alive_ == 0) {
    shown_ = false;
    return {};
  }
  const bool local = simulationSpace == ParticleSimulationSpace::Local && !viewportSpace;
  if (!local) {
    shownBox_ = KeptBox();
    if (growShown_) {
      // Room for a quarter of a second of flight at the fastest start speed and the pull.
      constexpr float kLead = 0.25f;
      const float speed = std::max(std::fabs(startSpeedMin), std::fabs(startSpeedMax));
      const float pull = std::fabs(gravityModifier) * 9.81f;
      // Start speed 4 and gravityModifier 1 give 1 + 0.31, about 1.31 units on each side.
      const float room = speed * kLead + 0.5f * pull * kLead * kLead;
      shownBox_ = {shownBox_.x - room, shownBox_.y - room, shownBox_.width + 2 * room, shownBox_.height + 2 * room};
      growShown_ = false;
    }
    shown_ = true;
    return shownBox_;
  }
  const Vector3* world = LocalToWorld();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, big = 0;
  for (int i = 0; i < alive_; ++i) {
    const Particle& particle = particles_[static_cast<size_t>(i)];
    const Vector3 p = world[i];
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
    big = std::max(big, particle.size);
  }
  big *= 4;  // sizes grow over life and sparks stretch
  shown_ = true;
  return {x0 - big, y0 - big, x1 - x0 + 2 * big, y1 - y0 + 2 * big};
}

// Builds the whole system into one vertex and one index list, added to the batch in a single call.
// Clearing the lists keeps their memory for the next frame.
void ParticleSystem::Draw(const WorldView& view) {
  if (alive_ == 0) return;
  vertices_.clear();
  indices_.clear();
  constexpr int kSides = 8;
  static const auto kRing = [] {
    std::array<Vector2, kSides> ring{};
    for (int k = 0; k < kSides; ++k)
      ring[static_cast<size_t>(k)] = {std::cos(k * 2 * std::numbers::pi_v<float> / kSides),
                                      std::sin(k * 2 * std::numbers::pi_v<float> / kSides)};
    return ring;
  }();
  const bool local = simulationSpace == ParticleSimulationSpace::Local && !viewportSpace;
  // Where particles sit in the world: read once for all of them.
  Vector2 shift{0, 0};
  if (viewportSpace) {
    const Camera* cam = Camera::main();
    const Vector3 a = cam ? cam->ViewportToWorldPoint({viewportAnchor.x, viewportAnchor.y, 0}) : Vector3{0, 0, 0};
    shift = {a.x, a.y};
  }
  const Vector3* world = local ? LocalToWorld() : nullptr;
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    const float t = p.age / p.lifetime;
    Color c = SampleKeys(colorOverLifetime, t);
    // Nearly clear particles, and below those under a tenth of a pixel across, cost no triangles.
    if (c.a <= 0.004f) continue;
    const float half = 0.5f * p.size * SampleKeys(sizeOverLifetime, t) * view.pixelsPerUnit;
    if (half <= 0.05f) continue;
    const Vector2 at =
        view.worldToPixels.Apply(local ? Vector2{world[i].x, world[i].y} : viewportSpace ? shift + p.position : p.position);
    // Indices count from the list's start, so each shape offsets its own by the vertices already
    // there.
    const int first = static_cast<int>(vertices_.size());
    if (shape == ParticleShape::Spark) {
      // A streak along the motion, longer the faster it flies.
      Vector2 v = local ? Vector2{p.velocity.x, p.velocity.y} : p.velocity;
      Vector2 dir = view.worldToPixels.ApplyVector(v);
      const float len = dir.magnitude();
      // A particle at rest has no direction; pointing right avoids dividing by zero.
      dir = len > 1e-4f ? dir * (1.0f / len) : Vector2{1, 0};
      const Vector2 side{-dir.y * half * 0.5f, dir.x * half * 0.5f};
      // The stretch is capped at ten half sizes: with half 2 and a speed of 300 pixels a second,
      // it is 12 of at most 20, so the tail lies 14 pixels behind.
      const Vector2 tail = dir * -(half + std::min(len * 0.04f, half * 10));
      const Vector2 head = dir * half;
      vertices_.push_back({at + head, c, {0, 0}});
      vertices_.push_back({at + side, c, {0, 0}});
      Color faded = c;
      faded.a *= 0.2f;
      vertices_.push_back({at + tail, faded, {0, 0}});
      vertices_.push_back({at - side, c, {0, 0}});
      for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    } else if (shape == ParticleShape::Square) {
      const float spin = (p.age * 4 + static_cast<float>(i)) * 1.3f;  // confetti tumbles
      // Two half axes of a turning square, both flattened to 0.6 vertically so it looks tilted.
      const Vector2 a{std::cos(spin) * half, std::sin(spin) * half * 0.6f};
      const Vector2 b{-std::sin(spin) * half * 0.6f, std::cos(spin) * half};
      vertices_.push_back({at + a + b, c, {0, 0}});
      vertices_.push_back({at - a + b, c, {0, 0}});
      vertices_.push_back({at - a - b, c, {0, 0}});
      vertices_.push_back({at + a - b, c, {0, 0}});
      for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    } else {
      // A soft disc: solid centre, edge fading out.
      vertices_.push_back({at, c, {0, 0}});
      Color edge = c;
      edge.a *= 0.35f;
      for (int k = 0; k < kSides; ++k) vertices_.push_back({at + kRing[static_cast<size_t>(k)] * half, edge, {0, 0}});
      for (int k = 0; k < kSides; ++k) {
        indices_.push_back(first);
        indices_.push_back(first + 1 + k);
        // The remainder closes the fan: the eighth triangle joins the last ring point to the
        // first.
        indices_.push_back(first + 1 + (k + 1) % kSides);
      }
    }
  }
  if (!indices_.empty()) view.batch.Add(0, vertices_, indices_);
}

// Only settings are listed; run state such as the clock, the seed and the live particles is left
// out.
void ParticleSystem::Describe(Fields& fields) {
  WorldDrawable::Describe(fields);
  fields("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("startLifetimeMin", startLifetimeMin)(
      "startLifetimeMax", startLifetimeMax)("startSpeedMin", startSpeedMin)("startSpeedMax", startSpeedMax)(
      "startSizeMin", startSizeMin)("startSizeMax", startSizeMax)("gravityModifier", gravityModifier)("drag", drag)(
      "maxParticles", maxParticles)("simulationSpace", simulationSpace)("direction", direction)("spread", spread)(
      "radius", radius)("lineWidth", lineWidth)("viewportSpace", viewportSpace)("viewportAnchor", viewportAnchor)(
      "shape", shape)("emissionEnabled", emissionEnabled)("rateOverTime", rateOverTime)(
      "rateOverDistance", rateOverDistance)("bursts", bursts)("sizeOverLifetime", sizeOverLifetime)(
      "colorOverLifetime", colorOverLifetime);
}

}  // namespace Engine
