#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Disc = 0, Spark = 1, Square = 2 };

struct ParticleBurst {
  float time = 0;
  int count = 10;
};

// Small flat particles (smoke, sparks, dust, stars, confetti) drawn as coloured
// shapes. They come from a fixed pool of `maxParticles`, so a running system allocates
// nothing. Emission runs per second and per unit of distance moved, plus bursts; size
// and colour follow keys spread evenly over each particle's life.
class ParticleSystem final : public WorldDrawable {
 public:
  // ---- main ----
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetimeMin = 1, startLifetimeMax = 1;
  float startSpeedMin = 1, startSpeedMax = 1;
  float startSizeMin = 0.2f, startSizeMax = 0.2f;
  float gravityModifier = 0;  // times the physics gravity
  float drag = 0;             // share of speed lost per second
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  // ---- shape: particles leave within `spread` degrees of `direction` (local degrees) ----
  float direction = 90;
  float spread = 30;
  float radius = 0;
  float lineWidth = 0;  // particles leave from a line this wide (world units) instead
  // Full-screen effects: the system lives in the main camera's view, emitting from
  // `viewportAnchor` (0..1 across the view), wherever its object hangs (a UI layer).
  bool viewportSpace = false;
  Vector2 viewportAnchor{0.5f, 1.05f};
  ParticleShape shape = ParticleShape::Disc;
  // ---- emission ----
  bool emissionEnabled = true;
  float rateOverTime = 10;
  float rateOverDistance = 0;
  std::vector<ParticleBurst> bursts;
  // ---- over life ----
  std::vector<float> sizeOverLifetime{1, 1};
  std::vector<Color> colorOverLifetime{Color::white(), Color::white()};

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  int particleCount() const { return alive_; }
  // Where particle i is now, in world units (tests).
  Vector2 ParticlePosition(int i) const;
  float ParticleSize(int i) const { return i >= 0 && i < alive_ ? particles_[static_cast<size_t>(i)].size : 0.0f; }

  // Steps the simulation; Update calls it with the frame's game time.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  Rect bounds() const override;
  void Draw(const WorldView& view) override;
  void Describe(Fields& fields) override;

 private:
  struct Particle {
    Vector2 position, velocity;
    float age, lifetime, size;
  };
  void Spawn(int count);
  // `origin`: the emitter's world position, when the caller has it at hand.
  void Spawn(int count, Vector2 origin);
  Vector2 Origin() const;
  // The box of the live particles' own positions, grown by one more or worked out afresh.
  // Local particles need none: their box is worked out through the transforms.
  bool KeepsExtent() const { return simulationSpace == ParticleSimulationSpace::World || viewportSpace; }
  void Extend(const Particle& p) {
    lowX_ = std::min(lowX_, p.position.x);
    lowY_ = std::min(lowY_, p.position.y);
    highX_ = std::max(highX_, p.position.x);
    highY_ = std::max(highY_, p.position.y);
    biggest_ = std::max(biggest_, p.size);
  }
  void ResetExtent();
  // The culling box of world or view particles, from the kept extent.
  Rect KeptBox() const;
  // After the particles changed: tells the renderer when its copy of the box may no
  // longer hold them.
  void NoteMoved();
  // Every local particle's world point, in one walk up the parents.
  const Vector3* LocalToWorld() const;
  float Random01();
  float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
  static float SampleKeys(const std::vector<float>& keys, float t);
  static Color SampleKeys(const std::vector<Color>& keys, float t);

  std::vector<Particle> particles_;
  int alive_ = 0;
  // Kept as particles move and are born, so the culling box needs no walk over them.
  float lowX_ = 0, lowY_ = 0, highX_ = 0, highY_ = 0, biggest_ = 0;
  // The last box handed to the renderer (world particles): while the particles stay
  // inside it, the renderer's copy still covers them.
  mutable Rect shownBox_;
  mutable bool shown_ = false;
  // Set when they left it: the next box handed out has room for where they go next, so a
  // still emitter's cloud is not handed out afresh every frame.
  mutable bool growShown_ = false;
  mutable std::vector<Vector3> worldPoints_;
  bool playing_ = false;
  float time_ = 0;
  float rateDebt_ = 0, distanceDebt_ = 0;
  Vector2 lastOrigin_{};
  bool haveLastOrigin_ = false;
  size_t nextBurst_ = 0;
  std::uint32_t seed_ = 0x2545F491u;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Engine
