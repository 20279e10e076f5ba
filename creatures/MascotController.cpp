/*
 * Carries a mascot from its first contact to its removal. Start fills the state machine and runs
 * idle; a contact turns kinetic energy into lost hit points and switches to the hit or the death
 * state, and the states call back here for components, random waits and Death. Death can also be
 * called directly, so the _dead flag rather than the current state says that the mascot is
 * finished.
 */
#include "creatures/MascotController.h"

#include <cmath>

#include "creatures/Cascot_DeathState.h"
#include "creatures/Cascot_FleeState.h"
#include "creatures/Cascot_HitState.h"
#include "creatures/Cascot_IdleState.h"
#include "creatures/MascotAudioController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/AniParameter.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "screens/UIPanel_Battle.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(MascotController, "GameCode.MascotController");

void MascotController::Awake() {
  _audioController = GetComponent<MascotAudioController>();
  _rb = GetComponent<Engine::Rigidbody2D>();
  _collider = GetComponent<Engine::Collider2D>();
  // The picture and its animation sit on a child, so the animation's poses never fight
  // the body the physics moves.
  _animator = GetComponentInChildren<Engine::Animator>();
  _spriteRenderer = GetComponentInChildren<Engine::SpriteRenderer>();
  _machine = std::make_unique<GameCore::StateMachine>(this);
  // Each mascot draws its idle timings from a generator seeded by where it stands.
  const Engine::Vector3 p = transform()->position();
  // Coordinates are rounded to thousandths, so x 1.5 enters as 1500, and mixed with wrapping
  // unsigned arithmetic. The same position gives the same sequence.
  _seed = static_cast<std::uint32_t>(std::lround(p.x * 1000)) * 2654435761u ^
          static_cast<std::uint32_t>(std::lround(p.y * 1000)) * 40503u ^ 0x9E3779B9u;
}

void MascotController::Start() { AddStates(); }

// Called from Start and also from a contact, which may arrive before Start has run and needs the
// states in place. The flag keeps the nodes from being added twice.
void MascotController::AddStates() {
  if (_statesAdded) return;
  _statesAdded = true;
  _machine->AddNode<Cascot_IdleState>();
  _machine->AddNode<Cascot_HitState>();
  _machine->AddNode<Cascot_FleeState>();
  _machine->AddNode<Cascot_DeathState>();
  _machine->Run<Cascot_IdleState>();
}

// Once dead, the machine is no longer updated, so no state can move the mascot or switch on while
// Vanish is pending.
void MascotController::Update() {
  if (!_dead) _machine->Update();
}

void MascotController::FixedUpdate() {
  if (Engine::Rigidbody2D* rb = _rb.get()) _velocityBeforeStep = rb->velocity();
}

// A linear congruential step that relies on unsigned wraparound. The top 24 bits, 0 to 16777215,
// are scaled to 0 to 1, so with lo 2 and hi 10 a half-way value gives about 6.
float MascotController::RandomRange(float lo, float hi) {
  _seed = _seed * 1664525u + 1013904223u;
  const float unit = static_cast<float>(_seed >> 8) * (1.0f / 16777215.0f);
  return lo + (hi - lo) * unit;
}

// Adds half the mass times the squared speed for both bodies. A resting mascot struck by a body of
// mass 2 at speed 6 gets 0 + 0.5 * 2 * 36 = 36. If the other party has no rigidbody, the mascot's
// own motion alone counts.
float MascotController::ContactEnergy(const Engine::Collision2D& collision) const {
  // Both parties as they came into the step that made the contact: the other body's
  // velocity follows from the contact's relative velocity, taken before the impact.
  const Engine::Rigidbody2D* own = _rb.get();
  const Engine::Vector2 ownVelocity = _velocityBeforeStep;
  float energy = own ? 0.5f * own->mass() * ownVelocity.sqrMagnitude() : 0.0f;
  if (const Engine::Rigidbody2D* other = collision.rigidbody.get()) {
    const Engine::Vector2 otherVelocity = ownVelocity + collision.relativeVelocity;
    energy += 0.5f * other->mass() * otherVelocity.sqrMagnitude();
  }
  return energy;
}

void MascotController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  // Several colliders of the car can touch in one step; only the first contact that
  // kills counts.
  if (_dead) return;
  AddStates();
  // With 50 hit points and a rate of 1, a contact of energy 36 leaves 14 and stuns; a second one
  // gives -22 and kills. Exactly zero still survives.
  _hp -= ContactEnergy(collision) * DamageReductionRate;
  if (_hp < 0) {
    _machine->ChangeState<Cascot_DeathState>();
    // The payout itself comes from Death; this animation is played for deaths by contact, not for
    // a direct call of Death.
    if (GameCore::GameUIManager* ui = GameCore::Game::UIManager())
      if (UIPanel_Battle* hud = ui->GetPanel<UIPanel_Battle>()) hud->PlayGetGoldAni(transform(), LevelCamera(), _goldCount);
    return;
  }
  playerColl = collision;
  _machine->ChangeState<Cascot_HitState>();
}

void MascotController::Death() {
  if (_dead) return;
  // Set before the payout and the event, so a call that comes back here from either of them
  // returns at once and pays nothing twice.
  _dead = true;
  // The body leaves the physics at once, while the object stays for another second so that the
  // death sound and animation have time to play.
  if (Engine::Collider2D* collider = _collider.get()) collider->SetEnabled(false);
  if (Engine::Rigidbody2D* rb = _rb.get()) rb->SetBodyType(Engine::RigidbodyType2D::Static);
  if (MascotAudioController* audio = _audioController.get()) audio->EnterDeathState();
  if (Engine::Animator* animator = _animator.get()) animator->SetTrigger(GameCore::AniParameter::Die);
  if (Engine::Rigidbody2D* rb = _rb.get()) rb->SetSimulated(false);

  GetAward();
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) bus->InvokeEvent(EventKey::Game::Get_Mascot);
  if (PlayerManager* players = GameCore::Game::PlayerManager())
    if (PlayerCarController* car = players->CurPlayerCar()) car->killMascot();
  Invoke("Vanish", 1, [this] { Vanish(); });
}

void MascotController::Vanish() {
  // The borrowed source goes back before the object goes, or it would go with it.
  if (MascotAudioController* audio = _audioController.get()) audio->ReleaseSource();
  Engine::Destroy(gameObject());
}

void MascotController::OnDisable() {
  if (MascotAudioController* audio = _audioController.get()) audio->ReleaseSource();
}

// A missing level, camera controller or camera falls through to the main camera. It is static so
// that the audio controller can use the same lookup.
Engine::Camera* MascotController::LevelCamera() {
  if (LevelController* level = LevelController::Instance())
    if (CameraController* cameras = level->cameraController())
      if (Engine::Camera* camera = cameras->Camera()) return camera;
  return Engine::Camera::main();
}

void MascotController::Describe(Engine::Fields& fields) {
  BaseProp::Describe(fields);
  fields("DamageReductionRate", DamageReductionRate)("_hp", _hp)(
      "idle_ChangeAnimationRandomTime", idle_ChangeAnimationRandomTime)("Hit_DurationTime", Hit_DurationTime)(
      "fleeMoveDirectionVelocity", fleeMoveDirectionVelocity)("moveInterval", moveInterval)(
      "ReturnIdledistance", ReturnIdledistance)("deathDuration", deathDuration)("FadeCount", FadeCount);
}

}  // namespace GameCode
