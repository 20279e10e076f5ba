#pragma once
#include "ui/IUIHideMode.h"

namespace GameCore {

// Slides right by its own width; the position stays there.
class UIHide_CententToRight : public IUIHideMode {
 public:
  void Hide(UIBasePanel& panel, float duration) const override;
  void Hide(Engine::Transform& panel, float duration) const override;
};

}  // namespace GameCore
