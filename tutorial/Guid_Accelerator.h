#pragma once
#include "tutorial/BaseGuid.h"

namespace GameCode {

// Shows the accelerator as soon as the car stands on its wheels. Pressing the pedal
// (through the highlight, or by its key or controller button) goes on.
class Guid_Accelerator : public BaseGuid {
 public:
  GameCode::GuidType GuidType() const override { return GameCode::GuidType::Accelerator; }
  void StartGuid() override;
  void CompleteGuid() override;

 protected:
  bool TargetRect(Engine::Rect& screenRect) const override { return PedalRect(true, screenRect); }
  HintSide HintPlacement() const override { return HintSide::Left; }
  void AwaitUpdate() override;
  void ProceedUpdate() override;
  void ClearFlag() override;
  void ClosePanelSelf() override;
};

}  // namespace GameCode
