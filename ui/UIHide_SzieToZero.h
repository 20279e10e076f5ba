#pragma once
#include "ui/IUIHideMode.h"

namespace GameCore {

// Shrinks to nothing at the centre; the scale stays 0.
class UIHide_SzieToZero : public IUIHideMode {
 public:
  void Hide(UIBasePanel& panel, float duration) const override;
  void Hide(Engine::Transform& panel, float duration) const override;
};

}  // namespace GameCore
