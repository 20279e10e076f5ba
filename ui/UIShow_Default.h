#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Shows at once; the duration is ignored.
class UIShow_Default : public IUIShowMode {
 public:
  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;
};

}  // namespace GameCore
