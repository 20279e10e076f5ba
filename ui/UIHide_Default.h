#pragma once
#include "ui/IUIHideMode.h"

namespace GameCore {

// Hides at once; the duration is ignored.
class UIHide_Default : public IUIHideMode {
 public:
  void Hide(UIBasePanel& panel, float duration) const override;
  void Hide(Engine::Transform& panel, float duration) const override;
};

}  // namespace GameCore
