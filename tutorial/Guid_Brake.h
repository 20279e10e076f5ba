#pragma once
#include "tutorial/BaseGuid.h"

namespace GameCode {

// Shows the brake once the car has driven a little from where the step opened.
class Guid_Brake : public BaseGuid {
 public:
  // World units the car must move (either way) before the brake is shown.
  float _maxDistance = 10;

  GameCode::GuidType GuidType() const override { return GameCode::GuidType::Brake; }
  void StartGuid() override;
  void CompleteGuid() override;
  void Describe(Engine::Fields& fields) override;

 protected:
  bool TargetRect(Engine::Rect& screenRect) const override { return PedalRect(false, screenRect); }
  HintSide HintPlacement() const override { return HintSide::Right; }
  void OnWaitBegins() override;
  void AwaitUpdate() override;
  void ProceedUpdate() override;
  void ClearFlag() override;
  void ClosePanelSelf() override;

 private:
  bool _hasStart = false;
  float _startX = 0;
};

}  // namespace GameCode
