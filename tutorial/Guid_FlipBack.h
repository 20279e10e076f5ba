#pragma once
#include "tutorial/BaseFlipGuid.h"

namespace GameCode {

// In a later jump, once the forward flip has been shown: the brake tips the nose down.
class Guid_FlipBack : public BaseFlipGuid {
 public:
  GameCode::GuidType GuidType() const override { return GameCode::GuidType::FlipBack; }

 protected:
  bool UsesAccelerator() const override { return false; }
  bool MayBecomeReady() const override;
  bool TurnedEnough() const override { return _curOverturnAngle >= _maxAngle; }
  void ClearFlag() override;
  void ClosePanelSelf() override;
};

}  // namespace GameCode
