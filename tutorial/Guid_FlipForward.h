#pragma once
#include "tutorial/BaseFlipGuid.h"

namespace GameCode {

// High in the air for the first time: the accelerator tips the nose up into a flip.
class Guid_FlipForward : public BaseFlipGuid {
 public:
  GameCode::GuidType GuidType() const override { return GameCode::GuidType::FlipForward; }
  void OnDestroy() override;

 protected:
  bool UsesAccelerator() const override { return true; }
  void ClosePanelSelf() override;

 private:
  bool _completed = false;
  void ClearFlag() override { _completed = true; }
};

}  // namespace GameCode
