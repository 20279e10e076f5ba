#pragma once

namespace Engine {
class Transform;
}

namespace GameCore {

class UIBasePanel;

// How a panel or a UI node comes on screen. Modes hold nothing; make one per call.
class IUIShowMode {
 public:
  virtual ~IUIShowMode() = default;
  // Ends with panel.Open().
  virtual void Show(UIBasePanel& panel, float duration) const = 0;
  // Ends with the node's object active.
  virtual void Show(Engine::Transform& trans, float duration) const = 0;
};

}  // namespace GameCore
