#pragma once
#include "framework/EventData.h"
#include "vehicle/BaseCarStuntState.h"
#include "vehicle/JetEnhancedStateData.h"
#include "vehicle/JetEnterProgerssData.h"

namespace GameCode {

// Riding on one wheel charges the Jet; the accelerator going down fires it.
class CarStunt_JetState : public BaseCarStuntState {
 public:
  // A car destroyed mid-stunt takes its accelerator listener with it.
  ~CarStunt_JetState() override;
  std::string Describe() const override { return "喷气状态"; }
  // Fixes the Jet's record for the car's life: its duration and its push.
  void OnCreate(GameCore::StateMachine* machine) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  float Timer() const { return _timer; }
  float JetRate() const { return _jetRate; }
  const JetEnhancedStateData& Record() const { return _enhancedStateData; }

 private:
  void OnMotorDown(GameCore::IBaseEventData* data);
  void UnhookMotorDown();

  float _timer = 0;
  float _jetRate = 0;
  JetEnterProgerssData _progressData;
  JetEnhancedStateData _enhancedStateData;
  bool _registered = false;
};

}  // namespace GameCode
