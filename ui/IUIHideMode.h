#pragma once

namespace Engine {
class Transform;
}

namespace GameCore {

class UIBasePanel;

// How a panel or a UI node leaves the screen. Modes hold nothing; make one per call.
class IUIHideMode {
 public:
  virtual ~IUIHideMode() = default;
  // Ends with panel.Close().
  virtual void Hide(UIBasePanel& panel, float duration) const = 0;
  // Ends with the node's object inactive.
  virtual void Hide(Engine::Transform& panel, float duration) const = 0;
};

}  // namespace GameCore
