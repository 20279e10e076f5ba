#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Slides down from one height above into place.
class UIShow_UpToCentent : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
