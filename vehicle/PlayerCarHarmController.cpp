/*
 * Turns collisions of the three body zones into HP losses and fails the game when HP is gone.
 * Start hooks one handler per zone and takes the starting HP from the info component that Awake
 * looked up. The handlers share ZoneHit, which weighs the crash energy, computed from the velocity
 * FixedUpdate stored, by the zone's coefficient and passes the result to Hit. Hit and
 * AutoHpDeduction subtract from the same HP, act only during battle and end in Die.
 */
#include "vehicle/PlayerCarHarmController.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "audio/EffectManager.h"
#include "framework/CommonColliderEnter2D.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarHarmController, "GameCode.PlayerCarHarmController");

namespace {

using ZoneCallback = GameCore::Callback<const Engine::Collision2D&>;

// The shortest text that reads back as the same float.
std::string FormatHarm(float harm) {
  // The shortest form of a float takes about 15 characters at most, as in -1.1754944e-38, so
  // to_chars can't run out of room here.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, harm);
  // to_chars writes no terminating zero; result.ptr marks where the text ends.
  return std::string(text, result.ptr);
}

}  // namespace

void PlayerCarHarmController::Awake() {
  _info = GetComponentInParent<PlayerCarInfo>();
  _controller = GetComponentInParent<PlayerCarController>();
}

void PlayerCarHarmController::Start() {
  // Checked before the first hook, so a car with a missing zone fails as a whole instead of
  // running with only some zones costing HP.
  if (!_colliderHeadEvent || !_colliderTopEvent || !_colliderTailEvent)
    throw std::runtime_error("车辆" + gameObject()->name() + "缺少车头/车顶/车尾的碰撞区域,请检查车辆预制体");
  _colliderHeadEvent->OnColliderEnter2DEvent += ZoneCallback::Bind(this, &PlayerCarHarmController::CarHeadHit);
  _colliderTopEvent->OnColliderEnter2DEvent += ZoneCallback::Bind(this, &PlayerCarHarmController::CarTopHit);
  _colliderTailEvent->OnColliderEnter2DEvent += ZoneCallback::Bind(this, &PlayerCarHarmController::CarTailHit);

  // Without an info component HP starts at 0, and the first loss counted in battle, even one of 0,
  // is fatal.
  const float full = _info ? static_cast<float>(_info->HP()) : 0.0f;
  _hp = full;
  // The payload holds starting HP, current HP and last loss. With 100 HP it opens as (100, 100,
  // 0); after a loss of 30, Hit sends (100, 70, 30).
  _hpEventData = GameCore::EventData<float, float, float>(full, full, 0);
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->InvokeEvent(EventKey::PlayerCarData::PlayerHpDeduction, &_hpEventData);
}

void PlayerCarHarmController::OnDestroy() {
  using Hit = void (PlayerCarHarmController::*)(const Engine::Collision2D&);
  // Object and method must be the same pair that Start bound, or the handler would stay hooked to
  // a destroyed component. A zone that no longer resolves is skipped.
  auto unhook = [this](GameCore::CommonColliderEnter2D* zone, Hit hit) {
    if (zone) zone->OnColliderEnter2DEvent -= ZoneCallback::Bind(this, hit);
  };
  unhook(_colliderHeadEvent.get(), &PlayerCarHarmController::CarHeadHit);
  unhook(_colliderTopEvent.get(), &PlayerCarHarmController::CarTopHit);
  unhook(_colliderTailEvent.get(), &PlayerCarHarmController::CarTailHit);
}

void PlayerCarHarmController::FixedUpdate() {
  PlayerCarController* car = _controller.get();
  // While no body has been found the flag stays unset, and CrashEnergy falls back to the live
  // velocity, or to zero without a body.
  if (!car || !car->RB()) return;
  _velocityBeforeStep = car->RB()->velocity();
  _haveVelocityBeforeStep = true;
}

void PlayerCarHarmController::CarHeadHit(const Engine::Collision2D& collision) { ZoneHit(Zone::Head, collision); }
void PlayerCarHarmController::CarTopHit(const Engine::Collision2D& collision) { ZoneHit(Zone::Top, collision); }
void PlayerCarHarmController::CarTailHit(const Engine::Collision2D& collision) { ZoneHit(Zone::Tail, collision); }

float PlayerCarHarmController::CrashEnergy(const Engine::Collision2D& collision) const {
  PlayerCarController* car = _controller.get();
  Engine::Rigidbody2D* own = car ? car->RB() : nullptr;
  // The car as it came into the step that made the contact; the other body's velocity
  // follows from the contact's relative velocity, taken before the impact too.
  Engine::Vector2 ownVelocity = _haveVelocityBeforeStep ? _velocityBeforeStep
                                : own                    ? own->velocity()
                                                         : Engine::Vector2{};
  // A car of mass 2 at speed 10 brings 0.5 * 2 * 100 = 100.
  float e2 = own ? 0.5f * own->mass() * ownVelocity.sqrMagnitude() : 0.0f;
  float e1 = 0;
  // A collider without a body, such as fixed ground, adds nothing: only the car's own motion
  // counts then.
  if (Engine::Rigidbody2D* other = collision.rigidbody.get()) {
    // With the car at (10, 0) and a relative velocity of (-14, 0), the other body came in at (-4,
    // 0).
    Engine::Vector2 otherVelocity = ownVelocity + collision.relativeVelocity;
    e1 = 0.5f * other->mass() * otherVelocity.sqrMagnitude();
  }
  return e1 + e2;
}

void PlayerCarHarmController::ZoneHit(Zone zone, const Engine::Collision2D& collision) {
  // Every Enter is a new crash: the engine reports a ground line's segments as one
  // contact of the two colliders.
  PlayerCarController* car = _controller.get();
  PlayerCarStateController* attitude = car ? car->CarState() : nullptr;
  // This immunity covers zone crashes only. Direct calls of Hit or AutoHpDeduction don't pass this
  // check and still cost HP while the car is enhanced.
  if (attitude && attitude->State() == CarState::Enhanced) {
    GameCore::Message::Log(std::string("当前处于") + ToString(attitude->EnhancedState()) + "状态,免疫扣血");
    return;
  }
  // Stays 0 without an info component, which makes the crash cost nothing. The value multiplies
  // the energy, so a larger DamageReduction figure means more damage, not less.
  float coefficient = 0;
  const char* line = "";
  if (PlayerCarInfo* info = _info.get()) {
    switch (zone) {
      case Zone::Head: coefficient = info->DamageReduction_CarHead(); break;
      case Zone::Top: coefficient = info->DamageReduction_CarTop(); break;
      case Zone::Tail: coefficient = info->DamageReduction_CarTail(); break;
    }
  }
  switch (zone) {
    case Zone::Head: line = "车头发生碰撞扣血"; break;
    case Zone::Top: line = "车顶发生碰撞扣血"; break;
    case Zone::Tail: line = "车尾发生碰撞扣血"; break;
  }
  float harm = CrashEnergy(collision) * coefficient;
  // At the default rate of 0.99 a harm of 200 drops to about 2.
  if (_damageReduction) harm *= 1 - _damageReductionRate;
  // Logged before Hit decides, so the line also appears for harm that Hit then drops, for instance
  // outside battle.
  GameCore::Message::Log(line + FormatHarm(harm));
  Hit(harm, &collision, E_GameFailType::GameFail_Hp_Zero);
}

bool PlayerCarHarmController::InBattle() const {
  ::GameManager* manager = GameCore::Game::GameManager();
  return manager && manager->GameState == E_GameState::GameState_Battle;
}

void PlayerCarHarmController::Hit(float harm, const Engine::Collision2D* collision, E_GameFailType type) {
  if (!InBattle()) return;
  PlayerCarController* car = _controller.get();
  // Blocks each loss that comes through Hit; the drain in AutoHpDeduction doesn't ask for it.
  if (car && car->IskillMascot()) return;
  _hp -= harm;
  // NaN fails every ordered comparison, so without the isnan test a NaN harm would leave HP that
  // could never reach zero.
  if (_hp <= 0 || std::isnan(_hp)) {
    // A fatal loss stops here, with neither the clash effect nor the HP event.
    Die(type);
    return;
  }
  // A null collision or one without contacts has no place for the effect; the HP event below is
  // still sent.
  if (collision && collision->contactCount > 0) {
    const Engine::Vector2 at = collision->GetContact(0).point;
    EffectManager::GetInstance()->Play(EffectMode::Clash, Engine::Vector3{at.x, at.y, 0});
  }
  _hpEventData.value1 = _hp;
  _hpEventData.value2 = harm;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->InvokeEvent(EventKey::PlayerCarData::PlayerHpDeduction, &_hpEventData);
}

void PlayerCarHarmController::AutoHpDeduction(float harm, E_GameFailType type) {
  if (!InBattle()) return;
  // Listeners to the HP event learn of this loss only with the next Hit that isn't fatal, which
  // sends the HP left after both.
  _hp -= harm;
  if (_hp <= 0 || std::isnan(_hp)) Die(type);
}

void PlayerCarHarmController::Die(E_GameFailType type) {
  GameCore::Message::Log("血量小于0,游戏失败");
  // A bar or a number never shows less than empty.
  _hp = 0;
  // Recorded before GameFail is called, so code running inside that call already finds the reason
  // for the failure and an HP of 0.
  _failed = true;
  _failType = type;
  // The level's failure turns the state to failure at once, so later hits do nothing.
  // A scene without a level (the test track) only turns the state.
  if (LevelController* level = LevelController::Instance()) {
    level->GameFail(type);
    return;
  }
  if (::GameManager* manager = GameCore::Game::GameManager()) manager->GameState = E_GameState::GameState_Fail;
}

void PlayerCarHarmController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_colliderHeadEvent", _colliderHeadEvent)("_colliderTopEvent", _colliderTopEvent)(
      "_colliderTailEvent", _colliderTailEvent)("_damageReduction", _damageReduction)("_damageReductionRate",
                                                                                        _damageReductionRate);
}

}  // namespace GameCode
