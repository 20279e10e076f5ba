#include "level/LevelController.h"

#include "creatures/MascotController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/ExplosionForce.h"
#include "framework/CommonTriggerEnter2D.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/IEnumeratorManager.h"
#include "framework/Message.h"
#include "game/AwardType.h"
#include "game/ReplayMode.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Init.h"
#include "level/CameraController.h"
#include "level/GroundController.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "ui/UIShow_SizeToOne.h"
#include "ui/GameUIManager.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(LevelController, "GameCode.LevelController");

namespace {

using TriggerCallback = GameCore::Callback<Engine::Collider2D&>;

::GameManager* Manager() { return GameCore::Game::GameManager(); }

// A tutorial step holds the game only for a moment; the car still rolls, slowly.
bool InBattleOrGuide() {
  ::GameManager* manager = Manager();
  return manager && (manager->GameState == E_GameState::GameState_Battle ||
                     manager->GameState == E_GameState::GameState_Guid);
}

// Whether a key, the mouse or a finger went down this frame.
bool AnyPressThisFrame() {
  // A replay ends the slow motion where its recording did; no device does.
  if (ReplayMode::Active()) return ReplayMode::TapDue();
  // A held game (a full-screen ad over it) takes no press: it was meant for the ad.
  if (Engine::Time::timeScale() <= 0) return false;
  bool pressed = Engine::Input::anyKeyDown();
  for (const Engine::Pointer& pointer : Engine::Input::pointers())
    pressed = pressed || pointer.phase == Engine::PointerPhase::Began;
  if (pressed) ReplayMode::NoteTap();
  return pressed;
}

void CloseBattlePanel() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<UIPanel_Battle>();
}

void OpenSucceedPanel() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  // The time as the HUD counted it, read before anything else touches the HUD.
  UIPanel_Battle* hud = ui->GetPanel<UIPanel_Battle>();
  const int time = hud ? hud->CompletionTime() : 0;
  if (auto* panel = ui->OpenPanel<UIPanel_GameSucceeded>(GameCore::UIShow_SizeToOne(), 0.5f)) panel->SetTimer(time);
}

void OpenFailPanel(E_GameFailType type) {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager())
    if (auto* panel = ui->OpenPanel<UIPanel_GameFail>()) panel->SetFailMsg(type);
}

void OpenEndlessSettlePanel() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_EnelessSettle>();
}

}  // namespace

Engine::Transform* LevelController::Terminus() const { return _terminus ? _terminus->transform() : nullptr; }

void LevelController::Awake() {
  _instance = this;
  _cameraController = GetComponentInChildren<CameraController>();
  // Every level has its sky: a camera written without its ground controller gets one.
  if (_cameraController && !_cameraController->GetComponent<GroundController>())
    _cameraController->gameObject()->AddComponent<GroundController>();
  _explosionForceController = GetComponentInChildren<Engine::ExplosionForce>();
  // Every mascot of the level's scene, placed anywhere in it.
  _levelAllMascotController.clear();
  if (Engine::Scene* scene = gameObject()->scene())
    for (Engine::GameObject* root : scene->GetRootGameObjects())
      for (MascotController* mascot : root->GetComponentsInChildren<MascotController>(true))
        _levelAllMascotController.emplace_back(mascot);
}

void LevelController::OnEnable() {
  SubscribeTerminus();
  if (GameCore::Game::PlayerManager())
    SpawnCar();
  else
    StartCoroutine(PreviewRoutine());
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::Game::GoldBalanceChange, GoldCallback());
    bus->Register(EventKey::Game::DiamondBalanceChange, DiamondCallback());
    bus->Register(EventKey::Game::Get_Mascot, MascotCallback());
  }
  _levelGatherGoldCount = 0;
  _levelGatherDiamondCount = 0;
  _levelGatherMascotCount = 0;
}

void LevelController::SpawnCar() {
  Engine::Transform* spawn = _playerCarInitPos ? _playerCarInitPos.get() : transform();
  if (PlayerManager* players = GameCore::Game::PlayerManager())
    _playerCar = players->CreatePlayerCar(spawn->position(), spawn->rotation());
  else
    GameCore::Message::Error("LevelController: the game has no PlayerManager; no car is spawned");
}

Engine::Routine LevelController::PreviewRoutine() {
  // A level scene opened on its own (a designer trying it): the game's root comes up
  // first, then the level starts as the game would start it.
  Init::InitManager();
  Engine::Application::SetTargetFrameRate(60);
  co_await Engine::NextFrame{};
  SpawnCar();
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_Battle>();
  if (::GameManager* manager = Manager()) {
    manager->LevelMode = E_LevelMode::Default;
    manager->GameState = E_GameState::GameState_Battle;
  }
}

void LevelController::OnDisable() {
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->UnRegister(EventKey::Game::GoldBalanceChange, GoldCallback());
    bus->UnRegister(EventKey::Game::DiamondBalanceChange, DiamondCallback());
    bus->UnRegister(EventKey::Game::Get_Mascot, MascotCallback());
  }
}

void LevelController::OnDestroy() { UnsubscribeTerminus(); }

GameCore::EventCallback LevelController::GoldCallback() {
  return GameCore::EventCallback::Bind(this, &LevelController::UpdateGoldNumber);
}
GameCore::EventCallback LevelController::DiamondCallback() {
  return GameCore::EventCallback::Bind(this, &LevelController::UpdateDiamondNumber);
}
GameCore::EventCallback LevelController::MascotCallback() {
  return GameCore::EventCallback::Bind(this, &LevelController::UpdateMascotNumber);
}

void LevelController::SubscribeTerminus() {
  if (!_terminus || _terminusSubscribed) return;
  _terminus->OnTriggerEnter2DEvent += TriggerCallback::Bind(this, &LevelController::Succeeded);
  _terminusSubscribed = true;
}

void LevelController::UnsubscribeTerminus() {
  if (!_terminusSubscribed) return;
  _terminusSubscribed = false;
  if (_terminus) _terminus->OnTriggerEnter2DEvent -= TriggerCallback::Bind(this, &LevelController::Succeeded);
}

void LevelController::UpdateGoldNumber(GameCore::IBaseEventData* data) {
  // Only gold won in the level counts: spending and other sources do not.
  auto* change = dynamic_cast<GameCore::EventData<int, GameCore::AwardType>*>(data);
  if (change && change->value1 == GameCore::AwardType::Levle) _levelGatherGoldCount += change->value0;
}

void LevelController::UpdateDiamondNumber(GameCore::IBaseEventData* data) {
  auto* change = dynamic_cast<GameCore::EventData<int, GameCore::AwardType>*>(data);
  if (change && change->value1 == GameCore::AwardType::Levle) _levelGatherDiamondCount += change->value0;
}

void LevelController::UpdateMascotNumber(GameCore::IBaseEventData*) { ++_levelGatherMascotCount; }

void LevelController::Succeeded(Engine::Collider2D&) {
  // A crossing under a tutorial step counts: the trigger fires once, so a lost crossing
  // would leave the level without an end.
  if (!InBattleOrGuide() || _succeeding) return;
  _succeeding = true;
  StartCoroutine(SucceedRoutine());
}

Engine::Routine LevelController::SucceedRoutine() {
  float t = 0;
  Engine::Time::SetTimeScale(EndingTimeScale);
  UnsubscribeTerminus();
  CloseBattlePanel();
  while (true) {
    co_await Engine::NextFrame{};
    if (AnyPressThisFrame() || t >= SucceedSlowSeconds) break;
    t += Engine::Time::unscaledDeltaTime();
  }
  Engine::Time::SetTimeScale(1);
  _succeedFinished = true;
  PlayerCarController* car = _playerCar.get();
  if (!car) co_return;
  car->Pause();
  OpenSucceedPanel();
}

void LevelController::GameFail(E_GameFailType type) {
  // A fatal hit during the success slow motion would stack the failure screen on the
  // success screen: the run is already won.
  if (_succeeding || _failing) return;
  _failing = true;
  _failType = type;
  CloseBattlePanel();
  if (::GameManager* manager = Manager()) manager->GameState = E_GameState::GameState_Fail;
  if (GameCore::IEnumeratorManager* host = GameCore::IEnumeratorManager::Instance())
    host->Start_NewCoroutine(FailRoutine(this, type));
  else
    StartCoroutine(FailRoutine(this, type));
}

Engine::Routine LevelController::FailRoutine(Engine::Ref<LevelController> level, E_GameFailType type) {
  Engine::Time::SetTimeScale(EndingTimeScale);
  float t = 0;
  while (true) {
    t += Engine::Time::unscaledDeltaTime();
    co_await Engine::NextFrame{};
    if (t >= FailSlowSeconds) break;
  }
  Engine::Time::SetTimeScale(1);
  if (!level) co_return;
  level->_failFinished = true;
  PlayerCarController* car = level->_playerCar.get();
  if (!car) co_return;
  car->Pause();
  ::GameManager* manager = Manager();
  const E_LevelMode mode = manager ? manager->LevelMode : E_LevelMode::None;
  if (mode == E_LevelMode::None || mode == E_LevelMode::Default)
    OpenFailPanel(type);
  else if (mode == E_LevelMode::Endless)
    OpenEndlessSettlePanel();
  CloseBattlePanel();
}

void LevelController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_playerCarInitPos", _playerCarInitPos)("_terminus", _terminus)("_levelMascotCount", _levelMascotCount);
}

}  // namespace GameCode
