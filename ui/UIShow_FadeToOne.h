#pragma once
#include "ui/IUIShowMode.h"

namespace GameCore {

// Fades the group opacity in from 0 to 1.
class UIShow_FadeToOne : public IUIShowMode {
 public:
  UIShow_FadeToOne() = default;
  // On real time: the fade plays while the game is paused too.
  explicit UIShow_FadeToOne(bool realTime) : realTime_(realTime) {}

  void Show(UIBasePanel& panel, float duration) const override;
  void Show(Engine::Transform& trans, float duration) const override;

 private:
  bool realTime_ = false;
};

}  // namespace GameCore
