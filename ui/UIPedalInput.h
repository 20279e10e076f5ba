#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace GameCore {

class SelfUIButton;

// The two pedals, held or not.
struct PedalsHeld {
  bool accelerator = false;
  bool brake = false;
  bool operator==(const PedalsHeld&) const = default;
};

// The keyboard and game controllers press the on-screen pedals, as a finger would: each
// device is one more pointer on the pedal button, so the pedal's down, held and up
// events (and its pressed look) are the same whatever holds it, and a pedal held by a
// finger and a key at once still raises one down and one up.
//   accelerator: Right, D, the right trigger or A;  brake: Left, A, the left trigger or B;
//   the exit button: Escape or Start.
class UIPedalInput : public Engine::Behaviour {
 public:
  static constexpr int kKeyboardPointer = -2;
  static constexpr int kControllerPointer = -3;
  // The pointer a replay presses the pedals with.
  static constexpr int kReplayPointer = -4;
  // A trigger counts as pressed past this much travel.
  static constexpr float kTriggerThreshold = 0.35f;
  // Before the pedal buttons raise their held events.
  static constexpr int kExecutionOrder = -110;
  int ExecutionOrder() const override { return kExecutionOrder; }

  Engine::Ref<SelfUIButton> accelerator;
  Engine::Ref<SelfUIButton> brake;
  Engine::Ref<Engine::Button> exitButton;

  void Update() override;
  void OnDisable() override;
  void Describe(Engine::Fields& fields) override;

  using Held = PedalsHeld;
  // A replay plays its tape here: while set, these press the pedals and no key or
  // controller does (Escape and Start still press the exit button).
  static void SetScripted(std::optional<Held> pedals) { s_scripted = pedals; }
  static bool Scripted() { return s_scripted.has_value(); }
  // The pedals as held once the last update ran, whatever pressed them (a finger, a key,
  // a controller, a tape): what the car was given in that frame. None when no pedal
  // update ran in frame `frame`.
  static std::optional<Held> HeldInFrame(int frame);
  static void ForgetHeld() { s_heldFrame = -1; }

 private:
  // Makes the presses (down) or the releases of `want` that differ from `held`.
  void Apply(int pointer, Held& held, Held want, bool down);
  static void Press(SelfUIButton* button, int pointer, bool down);

  Held _keyboard, _controller, _script;
  static inline std::optional<Held> s_scripted;
  static inline Held s_held;
  static inline int s_heldFrame = -1;
};

}  // namespace GameCore
