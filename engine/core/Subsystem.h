#pragma once

namespace Engine {

class Renderer;

// A part of the platform layer that joins the frame: physics, tweens, drawing, UI events.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Lower first, within each hook.
  virtual int Order() const { return 0; }
  // After input is read and time has advanced.
  virtual void FrameStart() {}
  // One physics step, after FixedUpdate; contacts are delivered here too.
  virtual void FixedStep(float dt) {}
  // After LateUpdate.
  virtual void LateFrame() {}
  virtual void Render(Renderer& renderer) {}
  // When a scene's objects are about to go (a scene unload).
  virtual void SceneUnloading(int sceneHandle) {}
};

}  // namespace Engine
