#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Fades the group opacity in from 0 to 1.
class UIShow_FadeToOne : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
