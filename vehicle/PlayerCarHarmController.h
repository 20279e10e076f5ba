#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "framework/EventData.h"
#include "vehicle/E_GameFailType.h"

namespace Engine {
struct Collision2D;
class Rigidbody2D;
}  // namespace Engine

namespace GameCore {
class CommonColliderEnter2D;
}

namespace GameCode {

class PlayerCarController;
class PlayerCarInfo;

// The car's hit points: crashes cost HP by the kinetic energy of the crash weighted by
// the zone hit (nose, roof, tail); the drain and hazards hand in fixed losses; HP at
// zero fails the level.
class PlayerCarHarmController : public Engine::Behaviour {
 public:
  float CurHp() const { return _hp; }
  bool DamageReduction() const { return _damageReduction; }
  // Set by the first-run start-up for the tutorial level; stays on for the car's life.
  void SetDamageReduction(bool on) { _damageReduction = on; }
  float DamageReductionRate() const { return _damageReductionRate; }
  // Why the level failed, once HP has run out.
  bool HasFailed() const { return _failed; }
  E_GameFailType FailType() const { return _failType; }

  // A loss with an optional contact (zones, boss, rocks, spikes).
  void Hit(float harm, const Engine::Collision2D* collision, E_GameFailType type);
  // A loss without effect or event (the per-second drain).
  void AutoHpDeduction(float harm, E_GameFailType type);

  void CarHeadHit(const Engine::Collision2D& collision);
  void CarTopHit(const Engine::Collision2D& collision);
  void CarTailHit(const Engine::Collision2D& collision);

  void Awake() override;
  void Start() override;
  // Remembers the car's velocity before each physics step: contacts arrive after the
  // step, and a crash is weighed by the energy the car brought into it.
  void FixedUpdate() override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  enum class Zone { Head, Top, Tail };
  void ZoneHit(Zone zone, const Engine::Collision2D& collision);
  // 0.5 m v^2 of both bodies as they came into the contact.
  float CrashEnergy(const Engine::Collision2D& collision) const;
  bool InBattle() const;
  void Die(E_GameFailType type);

  Engine::Ref<PlayerCarInfo> _info;
  Engine::Ref<GameCore::CommonColliderEnter2D> _colliderHeadEvent;
  Engine::Ref<GameCore::CommonColliderEnter2D> _colliderTopEvent;
  Engine::Ref<GameCore::CommonColliderEnter2D> _colliderTailEvent;
  float _hp = 0;
  Engine::Ref<PlayerCarController> _controller;
  bool _damageReduction = false;
  GameCore::EventData<float, float, float> _hpEventData;
  float _damageReductionRate = 0.99f;

  Engine::Vector2 _velocityBeforeStep;
  bool _haveVelocityBeforeStep = false;
  bool _failed = false;
  E_GameFailType _failType = E_GameFailType::GameFail_Hp_Zero;
};

}  // namespace GameCode
