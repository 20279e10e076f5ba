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
  bool _completedInFilm = false;
  void ClearFlag() override { _completed = true; }
  // Done when the panel goes, in a replay too: the back flip waits for a later jump there
  // as it did in the recorded run.
  void MarkDone() override;
};

}  // namespace GameCode
