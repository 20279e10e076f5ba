#pragma once
#include "ui/IUIHideMode.h"

namespace GameCore {

// Fades the group opacity out from 1 to 0. A panel gets its opacity back once closed,
// so it shows normally next time; a plain node keeps 0.
class UIHide_FadeToZero : public IUIHideMode {
 public:
  UIHide_FadeToZero() = default;
  // On real time: the fade plays while the game is paused too.
  explicit UIHide_FadeToZero(bool realTime) : realTime_(realTime) {}

  void Hide(UIBasePanel& panel, float duration) const override;
  void Hide(Engine::Transform& panel, float duration) const override;

 private:
  bool realTime_ = false;
};

}  // namespace GameCore
