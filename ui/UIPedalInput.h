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

// How many more times each pedal went down in a frame than its held state from frame to
// frame shows: a tap pressed and let go within one frame (or a pedal let go and pressed
// again) that no reading of the held pedals sees, though its down and up reached the game.
struct PedalTaps {
  int accelerator = 0;
  int brake = 0;
  bool operator==(const PedalTaps&) const = default;
  bool Any() const { return accelerator > 0 || brake > 0; }
};

// The keyboard and game controllers press the on-screen pedals, as a finger would: each
// device is one more pointer on the pedal button, so the pedal's down, held and up
// events (and its pressed look) are the same whatever holds it, and a pedal held by a
// finger and a key at once still raises one down and one up.
//   accelerator: Right, D, the right trigger or A;  brake: Left, A, the left trigger or B;
//   the exit button: Escape or Start.
// A key or button pressed and let go within one frame taps its pedal, as a quick finger does.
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
  void OnEnable() override;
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
  // The taps of frame `frame` (see PedalTaps), once its pedal update ran; none otherwise.
  static std::optional<PedalTaps> TapsInFrame(int frame);
  static void ForgetHeld() { s_heldFrame = -1; }
  // A replay's taps for the coming update only: each pedal goes down and up again (or up
  // and down when held) before the scripted pedals are applied.
  static void SetScriptedTaps(PedalTaps taps) { s_scriptedTaps = taps; }

 private:
  // Makes the presses (down) or the releases of `want` that differ from `held`.
  void Apply(int pointer, Held& held, Held want, bool down);
  static void Press(SelfUIButton* button, int pointer, bool down);
  // `count` taps on one pedal by `pointer`, which holds it or not as `held` says.
  static void Tap(SelfUIButton* button, int pointer, bool held, int count);
  // The taps since the last update, from the pedals' down events.
  PedalTaps CountTaps(Held now);

  Held _keyboard, _controller, _script;
  Held _lastHeld;
  // What keys and pad said in the last full pass, and Input's change count then.
  Held _lastKeys, _lastPad;
  unsigned long long _inputSeen = ~0ull;
  unsigned long long _acceleratorPresses = 0, _brakePresses = 0;
  static inline std::optional<Held> s_scripted;
  static inline Held s_held;
  static inline int s_heldFrame = -1;
  static inline PedalTaps s_taps;
  static inline PedalTaps s_scriptedTaps;
};

}  // namespace GameCore
