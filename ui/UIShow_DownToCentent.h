#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Slides up from one height below into place.
class UIShow_DownToCentent : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
