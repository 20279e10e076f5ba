#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Grows from nothing to full size at the centre.
class UIShow_SizeToOne : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
