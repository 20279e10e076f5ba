#pragma once
#include <cstdint>
#include <memory>

#include "creatures/BaseProp.h"
#include "creatures/MascotState.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"
#include "framework/StateMachine.h"

namespace Engine {
class Animator;
class Camera;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace Engine

namespace GameCode {

class MascotAudioController;

// A small creature of the level. Every contact costs it hit points by the kinetic energy
// involved; one that survives is stunned, then runs off, and calms down once the car is
// well ahead; one that drops below zero dies, pays, is counted, boosts the car, and is
// gone a second later. Its behaviour runs on its state machine.
class MascotController : public BaseProp {
 public:
  float DamageReductionRate = 1;
  float _hp = 50;
  float idle_ChangeAnimationRandomTime = 3;
  float Hit_DurationTime = 3;
  Engine::Vector2 fleeMoveDirectionVelocity{1, 0.5f};
  float moveInterval = 1;
  float ReturnIdledistance = 5;
  // Kept for the scenes; the behaviour does not read them.
  float deathDuration = 3;
  int FadeCount = 5;
  // The last contact that stunned it.
  Engine::Collision2D playerColl;

  Engine::Rigidbody2D* Rb() const { return _rb.get(); }
  Engine::Animator* Animator() const { return _animator.get(); }
  Engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.get(); }
  Engine::Collider2D* Collider() const { return _collider.get(); }
  MascotAudioController* AudioController() const { return _audioController.get(); }
  // Nothing sets it: the state machine holds the behaviour.
  MascotState State() const { return _state; }
  GameCore::StateMachine* Machine() const { return _machine.get(); }
  bool IsDead() const { return _dead; }

  // Dies once: pays, tells the level, boosts the car and goes a second later. The spike
  // prop calls it too; a second call (two contacts in one step, a spike on a dying
  // mascot) does nothing.
  void Death();

  // A float in [lo, hi] from the mascot's own generator, so a run replays the same way.
  float RandomRange(float lo, float hi);

  // The level's camera, or the main one outside a level.
  static Engine::Camera* LevelCamera();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
  void OnDisable() override;
  void Describe(Engine::Fields& fields) override;

 protected:
  GameCore::AwardType _AwardType() const override { return GameCore::AwardType::Levle; }

 private:
  void AddStates();
  float ContactEnergy(const Engine::Collision2D& collision) const;
  void Vanish();

  Engine::Ref<MascotAudioController> _audioController;
  std::unique_ptr<GameCore::StateMachine> _machine;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Rigidbody2D> _rb;
  Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
  Engine::Ref<Engine::Collider2D> _collider;
  MascotState _state = MascotState::Idle;
  bool _statesAdded = false;
  bool _dead = false;
  // The body's velocity as it went into the physics step: contacts arrive after it.
  Engine::Vector2 _velocityBeforeStep{};
  std::uint32_t _seed = 0;
};

}  // namespace GameCode
