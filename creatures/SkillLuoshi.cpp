/*
 * Runs a rock from its first frame to its removal. Start hooks OnContact to the collision event
 * and seeds the rock's own random numbers; each contact then may hurt the car, plays the landing
 * once and starts a delayed destroy. The damage is read from the monster's table row through the
 * attack index, so a rock without a monster still lands and crumbles but does no harm.
 */
#include "creatures/SkillLuoshi.h"

#include <cmath>

#include "audio/GameAudioManager.h"
#include "creatures/MonsterControll.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/AniParameter.h"
#include "framework/CommonColliderEnter2D.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(SkillLuoshi, "GameCode.SkillLuoshi");

namespace {
using ContactCallback = GameCore::Callback<const Engine::Collision2D&>;
}

// Call this before Start runs: the seed is worked out there from the monster's scene and this
// index, and is not renewed later.
void SkillLuoshi::setControll(MonsterControll* controll, int valKey) {
  _monsterControll = controll;
  _attackIndex = valKey;
}

void SkillLuoshi::Start() {
  if (!_ColliderEnter2DEvent) _ColliderEnter2DEvent = GetComponent<GameCore::CommonColliderEnter2D>();
  if (_ColliderEnter2DEvent && !_subscribed) {
    _ColliderEnter2DEvent->OnColliderEnter2DEvent += ContactCallback::Bind(this, &SkillLuoshi::OnContact);
    _subscribed = true;
  }
  _animator = GetComponentInChildren<Engine::Animator>();
  spriteRenderer = GetComponentInChildren<Engine::SpriteRenderer>();
  // The monster lives in the level's scene; a rock may be made in another.
  Engine::GameObject* owner = _monsterControll ? _monsterControll->gameObject() : gameObject();
  _seed = SeedFor(owner->scene() ? owner->scene()->name() : "", transform()->position(), _attackIndex);
}

std::uint32_t SkillLuoshi::SeedFor(const std::string& sceneName, Engine::Vector3 place, int attackIndex) {
  // The level and where the rock starts: the same run lays the same rocks however many
  // objects the process made before it (a replay after play, a second run in a test).
  std::uint32_t h = 2166136261u;
  for (char c : sceneName) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Coordinates are scaled before rounding so that small shifts count: x = 1.5 gives 1465.5,
  // rounded to 1466. Negative values wrap in the unsigned cast, which is well defined.
  h ^= static_cast<std::uint32_t>(std::lround(place.x * 977)) * 2654435761u;
  h ^= static_cast<std::uint32_t>(std::lround(place.y * 613)) * 40503u;
  return h ^ static_cast<std::uint32_t>(attackIndex) * 0x9E3779B9u;
}

float SkillLuoshi::RandomRange(float lo, float hi) {
  _seed = _seed * 1664525u + 1013904223u;
  // The shift keeps the upper 24 bits, 0 to 16777215, which a float holds exactly. Half of that
  // range between 0.6 and 0.7 gives about 0.65.
  return lo + (hi - lo) * static_cast<float>(_seed >> 8) * (1.0f / 16777215.0f);
}

void SkillLuoshi::OnContact(const Engine::Collision2D& collision) {
  Engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
  ::GameManager* game = GameCore::Game::GameManager();
  PlayerManager* players = GameCore::Game::PlayerManager();
  PlayerCarController* car = players ? players->CurPlayerCar() : nullptr;
  PlayerCarHarmController* harm = car ? car->HarmController() : nullptr;
  MonsterControll* monster = _monsterControll.get();
  if (other && other->layer() == Engine::LayerMask::NameToLayer("Player") && !isHarmed && harm && harm->CurHp() > 0 &&
      game && game->GameState == E_GameState::GameState_Battle) {
    const int index = _attackIndex;
    // The index must fit the monster's current table row; otherwise no damage is dealt, yet the
    // touch still uses up the rock's one hit.
    const bool known = monster && index >= 0 && index < static_cast<int>(monster->CfgData.Attack.size());
    if (known) harm->Hit(static_cast<float>(monster->CfgData.Attack[static_cast<size_t>(index)].harmVal), &collision,
                         E_GameFailType::GameFail_Boss_Hp_Zero);
    isHarmed = true;
  }
  // Later contacts skip the animation and the sound, but can still hurt the car if it has not been
  // hit yet.
  if (!_landed) {
    _landed = true;
    if (_animator) _animator->SetTrigger(GameCore::AniParameter::Die);
    if (GameAudioManager* audio = GameCore::Game::AudioManager(); audio && _landClip)
      audio->PlaySource(_landClip.get(), transform()->position());
  }
  StartCoroutine(DestroyAfter(RandomRange(0.6f, 0.7f)));
}

Engine::Routine SkillLuoshi::DestroyAfter(float seconds) {
  co_await Engine::WaitForSeconds{seconds};
  Engine::Destroy(gameObject());
}

void SkillLuoshi::OnDestroy() {
  // Removal binds the same object and method again to match what Start added. A rock that never
  // subscribed has nothing to take out.
  if (_ColliderEnter2DEvent && _subscribed)
    _ColliderEnter2DEvent->OnColliderEnter2DEvent -= ContactCallback::Bind(this, &SkillLuoshi::OnContact);
  _subscribed = false;
}

void SkillLuoshi::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_ColliderEnter2DEvent", _ColliderEnter2DEvent)("_attackIndex", _attackIndex)("_landClip", _landClip);
}

}  // namespace GameCode
