/*
 * Owns the stunt state machine and the settings and payloads that go with it. Awake turns the
 * configured flip rows into lookups by flip count, Start builds the nodes and enters the default
 * one, and Update drives the machine and keeps the text of the current node at hand. RaiseRate and
 * RaiseEnter publish charging progress and the fired stunt on the game's bus, each from a payload
 * member that is reused from call to call.
 */
#include "vehicle/PlayerCarStuntController.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "vehicle/CarStunt_DefaultState.h"
#include "vehicle/CarStunt_JetState.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarStuntController, "GameCode.PlayerCarStuntController");

PlayerCarStuntController::PlayerCarStuntController() = default;
PlayerCarStuntController::~PlayerCarStuntController() = default;

void PlayerCarStuntController::Awake() {
  _playerCarController = GetComponent<PlayerCarController>();
  // Emptied first, so that a repeated Awake doesn't take its own earlier rows for duplicates.
  _nitrogenTimeDict.clear();
  _nitrogenRateDict.clear();
  _nitrogenAutoDisappearDict.clear();
  for (const FlipReward& row : _nitrogenTimeConfig) {
    // The three maps get the same keys, so testing one is enough. Without the test, emplace would
    // silently keep the first row of a repeated count.
    if (_nitrogenRateDict.count(row.FlipCount))
      throw std::invalid_argument("氮气奖励表中翻转次数" + std::to_string(row.FlipCount) + "重复,请检查车辆预制体");
    _nitrogenRateDict.emplace(row.FlipCount, row._nitrogenRate);
    _nitrogenTimeDict.emplace(row.FlipCount, row._nitrogenTime);
    _nitrogenAutoDisappearDict.emplace(row.FlipCount, row._nitrogenAutoDisappear);
  }
}

void PlayerCarStuntController::Start() {
  _stateMachine = std::make_unique<GameCore::StateMachine>(this);
  // Drops the pointer to a node of an earlier machine, whose address a new node might happen to
  // reuse.
  _describedNode = nullptr;
  _stateMachine->AddNode<CarStunt_DefaultState>();
  _stateMachine->AddNode<CarStunt_JetState>();
  _stateMachine->AddNode<CarStunt_NitrogenState>();
  _stateMachine->Run<CarStunt_DefaultState>();
  enhancedData.value0 = CarEnterStuntStateData{};
  _beginEnterEnhancedData.value0 = CarBeginEnterStuntStateRateData{};
  state = _stateMachine->CurrentNodeDescribe();
}

void PlayerCarStuntController::Update() {
  // There is no machine before Start or after OnDestroy.
  if (!_stateMachine) return;
  _stateMachine->Update();
  // A node's description is fixed by its type: rebuilt only when the node changes.
  if (_stateMachine->CurrentNode() != _describedNode) {
    _describedNode = _stateMachine->CurrentNode();
    state = _stateMachine->CurrentNodeDescribe();
  }
}

void PlayerCarStuntController::OnDestroy() {
  // Destroys the nodes here, before the component itself goes; the pointer to the described node
  // would dangle, so it is cleared as well.
  _stateMachine.reset();
  _describedNode = nullptr;
}

void PlayerCarStuntController::EnterDefaultState() {
  if (_stateMachine) _stateMachine->ChangeState<CarStunt_DefaultState>();
}

void PlayerCarStuntController::RaiseRate(EnhancedState stunt, IBeginEnterEnhancedStateData* progress) {
  // The next call overwrites this payload, so a listener that needs the values later has to copy
  // them. `progress` must stay valid while the event is handled.
  _beginEnterEnhancedData.value0.enhancedState = stunt;
  _beginEnterEnhancedData.value0.enhancedStateData = progress;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->InvokeEvent(_rateEvent, EventKey::PlayerCarData::PlayerCerBeginEnterEnhanceStateRate, &_beginEnterEnhancedData);
}

void PlayerCarStuntController::RaiseEnter() {
  // Sends whatever EnhancedData holds at this moment, so the stunt and its data must be filled in
  // first. PlayerCarStateController receives the event and turns Enhanced for the duration given
  // there.
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem())
    bus->InvokeEvent(EventKey::PlayerCarData::PlayerCerEnterEnhanceState, &enhancedData);
}

void PlayerCarStuntController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  // _nitrogenTimeConfig has to be filled before Awake, since the maps are built there and don't
  // follow later edits.
  fields("_jetTime", _jetTime)("_jetDurationTime", _jetDurationTime)("_jetForce", _jetForce)(
      "_jetAutoDisappear", _jetAutoDisappear)("_nitrogenTimeConfig", _nitrogenTimeConfig);
}

}  // namespace GameCode
