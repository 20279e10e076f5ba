#pragma once
#include "engine/core/Quaternion.h"
#include "framework/EventData.h"
#include "vehicle/BaseCarStuntState.h"
#include "vehicle/NitrogenEnhancedStateData.h"
#include "vehicle/NitrogenEnterProgerssData.h"

namespace GameCode {

// Turning the car in the air counts flips (one per 270 degrees); touching down charges
// the reward row of the count; the accelerator going down fires it.
class CarStunt_NitrogenState : public BaseCarStuntState {
 public:
  // A car destroyed mid-stunt takes its accelerator listener with it.
  ~CarStunt_NitrogenState() override;
  std::string Describe() const override { return "氮气状态"; }
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  float TotalRotation() const { return totalRotation; }
  int OverturnCount() const { return _overturnCount; }
  float NitrogenRate() const { return _nitrogenRate; }
  float NitrogenAutoDisappear() const { return nitrogenAutoDisappear; }
  const NitrogenEnhancedStateData& Record() const { return _enhancedStateData; }

 private:
  void OnMotorDown(GameCore::IBaseEventData* data);
  void UnhookMotorDown();

  Engine::Quaternion lastRotation = Engine::Quaternion::identity();
  float totalRotation = 0;
  int _overturnCount = 0;
  float _nitrogenRate = 0;
  NitrogenEnterProgerssData _progressData;
  NitrogenEnhancedStateData _enhancedStateData;
  float nitrogenAutoDisappear = 0;
  bool isCheckFloor = false;
  bool _registered = false;
};

}  // namespace GameCode
