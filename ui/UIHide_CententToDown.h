#pragma once
#include "ui/IUIHideMode.h"

namespace GameCore {

// Slides down by its own height; the position stays there.
class UIHide_CententToDown : public IUIHideMode {
 public:
  void Hide(UIBasePanel& panel, float duration) const override;
  void Hide(Engine::Transform& panel, float duration) const override;
};

}  // namespace GameCore
