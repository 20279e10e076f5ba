#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Slides in from one width to the right.
class UIShow_RightToCentent : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
