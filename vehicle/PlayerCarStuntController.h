#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/EventData.h"
#include "framework/EventSystem.h"
#include "framework/StateMachine.h"
#include "vehicle/CarBeginEnterStuntStateRateData.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/FlipReward.h"

namespace GameCode {

class PlayerCarController;

// The stunt machine of the car: charges the Jet on one wheel and the Nitrogen with
// flips, and fires a charged stunt when the accelerator goes down.
class PlayerCarStuntController : public Engine::Behaviour {
 public:
  // After the attitude check, whose state it reads.
  static constexpr int kExecutionOrder = 20;
  int ExecutionOrder() const override { return kExecutionOrder; }

  PlayerCarStuntController();
  ~PlayerCarStuntController() override;

  const std::string& State() const { return state; }
  void EnterDefaultState();

  PlayerCarController* Controller() const { return _playerCarController.get(); }
  GameCore::StateMachine* Machine() const { return _stateMachine.get(); }

  // The fired stunt's payload, set by the state that charges it.
  GameCore::EventData<CarEnterStuntStateData>& EnhancedData() { return enhancedData; }
  // Raises "PlayerCerBeginEnterEnhanceStateRate" with the gauge of `stunt`.
  void RaiseRate(EnhancedState stunt, IBeginEnterEnhancedStateData* progress);
  // Raises "PlayerCerEnterEnhanceState" with the charged stunt.
  void RaiseEnter();

  float JetTime() const { return _jetTime; }
  float JetDurationTime() const { return _jetDurationTime; }
  float JetForce() const { return _jetForce; }
  float JetAutoDisappear() const { return _jetAutoDisappear; }
  const std::vector<FlipReward>& NitrogenTimeConfig() const { return _nitrogenTimeConfig; }
  const std::map<int, float>& NitrogenTimeDict() const { return _nitrogenTimeDict; }
  const std::map<int, float>& NitrogenRateDict() const { return _nitrogenRateDict; }
  const std::map<int, float>& NitrogenAutoDisappearDict() const { return _nitrogenAutoDisappearDict; }

  // A stunt is charged and waits for the accelerator; shared by both stunts.
  bool isBeginEnterEnhancedSate = false;
  // Seconds left before a charged stunt expires.
  float autoDisappear = 0;

  // Builds the reward maps; a repeated FlipCount throws.
  void Awake() override;
  void Start() override;
  void Update() override;
  // The states go with the car, and with them their pedal listeners.
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Ref<PlayerCarController> _playerCarController;
  std::unique_ptr<GameCore::StateMachine> _stateMachine;
  GameCore::EventData<CarEnterStuntStateData> enhancedData;
  GameCore::EventData<CarBeginEnterStuntStateRateData> _beginEnterEnhancedData;
  GameCore::EventSystem::Handle _rateEvent;  // raised every frame
  float _jetTime = 2;
  float _jetDurationTime = 1;
  float _jetForce = 3;
  float _jetAutoDisappear = 1;
  std::vector<FlipReward> _nitrogenTimeConfig;
  std::map<int, float> _nitrogenTimeDict;
  std::map<int, float> _nitrogenRateDict;
  std::map<int, float> _nitrogenAutoDisappearDict;
  std::string state;
  const GameCore::IStateNode* _describedNode = nullptr;  // the node `state` describes
};

}  // namespace GameCode
