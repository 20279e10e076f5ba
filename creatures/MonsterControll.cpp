/*
 * Runs the boss that chases the car. Start finds the level's row in the boss table, or Init hands
 * one over, and SetUp then readies the state machine, the trigger subscription and the timers;
 * after a delay ChaseRoutine starts the pursuit. During battle Update advances the skill timers
 * and the machine, and about once a second adjusts the speed to the distance and looks for rocks
 * to drop. Staying in the range trigger hurts the car, more so while hits chain.
 */
#include "creatures/MonsterControll.h"

#include "config/GameDataManager.h"
#include "creatures/AttackState.h"
#include "creatures/PursuitState.h"
#include "creatures/SkillLuoshi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "framework/CommonTriggerStay2D.h"
#include "framework/GameSceneManager.h"
#include "framework/Message.h"
#include "framework/ResManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(MonsterControll, "GameCode.MonsterControll");

namespace {

using StayCallback = GameCore::Callback<Engine::Collider2D&>;

constexpr const char* kRockTemplate = "Prefabs/Monster/SkillLuoshi";
// Past this squared distance the monster jumps back into view.
constexpr float kCatchUpSquaredDistance = 70;
// Range hits closer together than this chain into growing damage.
constexpr float kChainSeconds = 2;

// False when there is no game manager, which holds back both the machine's updates and the range
// damage.
bool InBattle() {
  ::GameManager* manager = GameCore::Game::GameManager();
  return manager && manager->GameState == E_GameState::GameState_Battle;
}

// The player manager's car comes first; the level's car fills in when there is no manager or it
// has no current car.
PlayerCarController* CurrentCar() {
  if (PlayerManager* players = GameCore::Game::PlayerManager())
    if (PlayerCarController* car = players->CurPlayerCar()) return car;
  if (LevelController* level = LevelController::Instance()) return level->PlayerCar();
  return nullptr;
}

}  // namespace

void MonsterControll::Awake() {
  // Created this early because Init may reach SetUp, which adds nodes to the machine, before Start
  // has run.
  _machine = std::make_unique<GameCore::StateMachine>(this);
  _animator = GetComponentInChildren<Engine::Animator>();
}

void MonsterControll::Start() {
  if (_hasConfig) return;  // Init came first
  _rb = GetComponent<Engine::Rigidbody2D>();
  // The row is named after the level scene. The monster's own scene is asked first: the
  // scene manager names a new scene only once its load has finished, after this runs.
  const GameDataManager* tables = GameDataManager::GetInstance();
  std::string name;
  auto find = [&](const std::string& candidate) -> const BossLevelCfgItem* {
    if (!tables || candidate.empty()) return nullptr;
    auto it = tables->BossLvData().find(candidate);
    if (it == tables->BossLvData().end()) return nullptr;
    name = candidate;
    return &it->second;
  };
  const BossLevelCfgItem* row = nullptr;
  if (Engine::Scene* scene = gameObject()->scene()) row = find(scene->name());
  if (!row)
    if (GameCore::GameSceneManager* scenes = GameCore::Game::SceneManager()) row = find(scenes->CurrentSceneName());
  if (!row) {
    // Without its numbers it cannot chase, hurt or drop rocks: it stays where it is.
    GameCore::Message::Warning("MonsterControll \"" + gameObject()->name() + "\": the boss table has no row for scene \"" +
                               (gameObject()->scene() ? gameObject()->scene()->name() : std::string()) +
                               "\"; the monster stays still");
    if (_skillRang) _skillRang->gameObject()->SetActive(false);
    SetEnabled(false);
    return;
  }
  CfgData = *row;
  _hasConfig = true;
  if (_rb) _rb->SetMass(static_cast<float>(CfgData.bossMass));
  CurSpeed = CfgData.bossSpeed;
  if (_skillRang) {
    // A bossSkillRange of 12 gives an x scale of 12 and leaves the height alone. The range then
    // stays hidden until ChaseRoutine shows it.
    _skillRang->SetLocalScale({static_cast<float>(CfgData.bossSkillRange), 1, 1});
    _skillRang->gameObject()->SetActive(false);
  }
  SetUp();
}

void MonsterControll::Init(const BossLevelCfgItem& data) {
  if (!_rb) _rb = GetComponent<Engine::Rigidbody2D>();
  CfgData = data;
  CurSpeed = data.bossSpeed;
  // Makes a later Start return at once, so the table lookup cannot replace this row or set the
  // monster up again.
  _hasConfig = true;
  SetUp();
}

void MonsterControll::SetUp() {
  if (PlayerCarController* car = CurrentCar()) {
    _player = car->transform();
    // The car's x at set-up is the zero point from which RockCheck measures the attack windows.
    _startPos = car->transform()->localPosition().x;
  }
  _machine->AddNode(std::make_unique<GameCode::PursuitState>(1.0f));
  _machine->AddNode<GameCode::AttackState>();
  // The flag pairs this with OnDestroy: the handler is added once even if SetUp runs again, and
  // removed once.
  if (_triggerStay2D && !_subscribed) {
    _triggerStay2D->OnTriggerStayEvent += StayCallback::Bind(this, &MonsterControll::TriggerStay2D);
    _subscribed = true;
  }
  // One flag per attack row, in the same order, so that a row drops its rocks once.
  _isReleased.assign(CfgData.Attack.size(), false);
  StartCoroutine(ChaseRoutine());
  _skill_LuoshiTimer = 0;
  _skill_QuanTimer = 0;
  _skill_Quan_magnification = 0;
  _last_Skill_QuanTimer = 0;
  _clock = 0;
}

// Gives the car a head start of BossPursuitCD seconds before the pursuit state runs and the damage
// range appears.
Engine::Routine MonsterControll::ChaseRoutine() {
  co_await Engine::WaitForSeconds{BossPursuitCD};
  _machine->Run(PursuitState);
  if (_skillRang) _skillRang->gameObject()->SetActive(true);
  _chasing = true;
}

void MonsterControll::Update() {
  if (!_hasConfig) return;
  const float dt = Engine::Time::deltaTime();
  // This clock also runs outside battle, whereas the two skill timers below stand still there.
  _clock += dt;
  if (!InBattle()) return;
  _skill_LuoshiTimer += dt;
  _skill_QuanTimer += dt;
  _machine->Update();
  timer += dt;
  if (timer > 1) {
    // Starting again from zero drops the overshoot, so the checks come slightly more than a second
    // apart.
    timer = 0;
    SpeedRule();
    RockCheck();
  }
}

// _player must be set, which SpeedRule checks first. The result stays squared, so OutDis, AddDis
// and the catch-up limit are compared in squared units too.
float MonsterControll::SquaredDistanceToPlayer() const {
  const Engine::Vector3 d = transform()->localPosition() - _player->localPosition();
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Turns pixels into a share of the view: with a rendering width of 1000, x -200 becomes -0.2, a
// point left of the visible area. Without a main camera it returns the monster's own position.
Engine::Vector3 MonsterControll::ScreenPoint(float x, float y) const {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return transform()->position();
  // Pixels of the boss's own view, not the window's.
  const float w = static_cast<float>(_renderingWidth), h = static_cast<float>(_renderingHeight);
  Engine::Vector3 p = camera->ViewportToWorldPoint({x / w, y / h, 0}, w / h);
  // On the plane of the road, not the camera's.
  p.z = 0;
  return p;
}

void MonsterControll::SpeedRule() {
  if (!_hasConfig || !_player) return;
  float d2 = SquaredDistanceToPlayer();
  if (d2 <= OutDis + AddDis) {
    // Back to the base speed once the monster is close, which ends any earlier boost.
    CurSpeed = CfgData.bossSpeed;
    return;
  }
  if (d2 > kCatchUpSquaredDistance) {
    // Fallen far behind: come back from just left of the view, high up.
    const Engine::Vector3 p = ScreenPoint(-0.2f * static_cast<float>(_renderingWidth), 0.7f * static_cast<float>(_renderingHeight));
    transform()->SetPosition(p);
    // The body is moved together with the transform so that both hold the new place.
    if (_rb) _rb->SetPosition({p.x, p.y});
    // Measured again so that the boost below fits the distance after the jump.
    d2 = SquaredDistanceToPlayer();
  }
  // Counts whole steps of AddDis beyond OutDis. With OutDis 20, AddDis 10, AddSpedd 0.1 and base
  // speed 5, a d2 of 47 gives n = 2 and a speed of 5 + 0.1 * 2 * 5 = 6. The boost builds on the
  // base speed, so repeated checks do not compound it. After a jump n may be 0 or less, and
  // CurSpeed then stays as it was.
  const int n = static_cast<int>((d2 - OutDis) / AddDis);
  if (n > 0) CurSpeed = CfgData.bossSpeed + AddSpedd * static_cast<float>(n) * CfgData.bossSpeed;
}

void MonsterControll::RockCheck() {
  if (!_hasConfig) return;
  const float x = transform()->localPosition().x - _startPos;
  for (size_t i = 0; i < CfgData.Attack.size() && i < _isReleased.size(); ++i) {
    const AttackItem& item = CfgData.Attack[i];
    if (_skill_LuoshiTimer < static_cast<float>(item.triggertime) || _isReleased[i]) continue;
    // The window is open at both ends: from 100 to 200, an x of 100 is still outside and 150 is
    // inside. A row outside its window stays pending and is tried again at the next check.
    if (!(static_cast<float>(item.startPoint) < x && x < static_cast<float>(item.endPoint))) continue;
    Engine::GameObject* original = GameCore::ResManager::Instance()->SyncLoadAsset<Engine::GameObject>(kRockTemplate);
    if (!original) {
      GameCore::Message::Error(std::string("MonsterControll: no rock template \"") + kRockTemplate + "\"");
      // Marked as done even though nothing fell, so the error is reported once for the row and not
      // at each check.
      _isReleased[i] = true;
      continue;
    }
    // Every configured point drops a rock, the last one too.
    for (const Engine::Vector2& point : SkillLuoshiPoints) {
      // The points are shares of the view, scaled up here because ScreenPoint takes pixels.
      const Engine::Vector3 at = ScreenPoint(point.x * static_cast<float>(_renderingWidth), point.y * static_cast<float>(_renderingHeight));
      Engine::GameObject* rock = Engine::Instantiate(*original, at, Engine::Quaternion::identity());
      if (!rock) continue;
      // The rocks of one row share its index into CfgData.Attack.
      if (SkillLuoshi* skill = rock->GetComponent<SkillLuoshi>()) skill->setControll(this, static_cast<int>(i));
      if (Engine::Rigidbody2D* body = rock->GetComponent<Engine::Rigidbody2D>()) body->SetMass(static_cast<float>(item.mass));
    }
    _isReleased[i] = true;
  }
}

void MonsterControll::TriggerStay2D(Engine::Collider2D&) {
  // Stay events that come before IntervalDamage has passed are dropped here, before they can touch
  // the chain or its timers.
  if (!_hasConfig || _skill_QuanTimer < static_cast<float>(CfgData.IntervalDamage) || !InBattle()) return;
  // The monster's own clock, not the game's: how long the game ran before this level
  // must not decide whether two hits chain.
  const float now = static_cast<float>(_clock);
  const float since = now - _last_Skill_QuanTimer;
  // A last time of 0 means no hit has landed yet, so the first hit never counts as a chained one,
  // even within two seconds of set-up.
  if (since < kChainSeconds && _last_Skill_QuanTimer > 0)
    ++_skill_Quan_magnification;
  else if (since >= kChainSeconds)
    _skill_Quan_magnification = 0;
  _skill_QuanTimer = 0;
  _last_Skill_QuanTimer = now;
  // With _addMagnification 0.5 and SingleDamage 10, hits one second apart deal 10, 15 and 20;
  // after a gap of two seconds or more the next deals 10 again.
  const float harm = (_addMagnification * static_cast<float>(_skill_Quan_magnification) + 1) * static_cast<float>(CfgData.SingleDamage);
  if (PlayerCarController* car = CurrentCar())
    if (PlayerCarHarmController* harmController = car->HarmController())
      harmController->Hit(harm, nullptr, E_GameFailType::GameFail_Boss_Hp_Zero);
}

// Removes the same binding that SetUp added, so the trigger's event does not call into a destroyed
// monster.
void MonsterControll::OnDestroy() {
  if (_triggerStay2D && _subscribed) _triggerStay2D->OnTriggerStayEvent -= StayCallback::Bind(this, &MonsterControll::TriggerStay2D);
  _subscribed = false;
}

void MonsterControll::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("BossPursuitJumpheight", BossPursuitJumpheight)("BossPursuitCD", BossPursuitCD)("OutDis", OutDis)(
      "AddDis", AddDis)("AddSpedd", AddSpedd)("SkillLuoshiPoints", SkillLuoshiPoints)("_skillRang", _skillRang)(
      "_triggerStay2D", _triggerStay2D)("_collider", _collider)("_addMagnification", _addMagnification);
}

}  // namespace GameCode
