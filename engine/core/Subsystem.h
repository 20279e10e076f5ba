#pragma once
#include <cstdint>
#include <type_traits>

namespace Engine {

class Renderer;
class Runtime;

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

 private:
  friend class Runtime;
  std::uint8_t hooks_ = 0xFF;  // SubsystemHooks of its type: the frame calls only those
};

// Which per-frame hooks a subsystem's type overrides, so the frame skips the empty ones.
namespace SubsystemHooks {
enum : std::uint8_t { kFrameStart = 1, kFixedStep = 2, kLateFrame = 4, kRender = 8 };

namespace Detail {
// True only when T's member is Subsystem's own, seen through T.
template <class T>
concept InheritsFrameStart = requires { requires std::is_same_v<decltype(&T::FrameStart), void (Subsystem::*)()>; };
template <class T>
concept InheritsFixedStep = requires { requires std::is_same_v<decltype(&T::FixedStep), void (Subsystem::*)(float)>; };
template <class T>
concept InheritsLateFrame = requires { requires std::is_same_v<decltype(&T::LateFrame), void (Subsystem::*)()>; };
template <class T>
concept InheritsRender = requires { requires std::is_same_v<decltype(&T::Render), void (Subsystem::*)(Renderer&)>; };
}  // namespace Detail

template <class T>
constexpr std::uint8_t Of() {
  std::uint8_t mask = 0;
  if (!Detail::InheritsFrameStart<T>) mask |= kFrameStart;
  if (!Detail::InheritsFixedStep<T>) mask |= kFixedStep;
  if (!Detail::InheritsLateFrame<T>) mask |= kLateFrame;
  if (!Detail::InheritsRender<T>) mask |= kRender;
  return mask;
}
}  // namespace SubsystemHooks

}  // namespace Engine
