#include "ui/UIPedalInput.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "ui/SelfUIButton.h"
#include "ui/UINavigation.h"

namespace GameCore {

REGISTER_COMPONENT(UIPedalInput, "GameCore.UIPedalInput");

using Engine::ControllerAxis;
using Engine::ControllerButton;
using Engine::Input;
using Engine::KeyCode;

void UIPedalInput::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("accelerator", accelerator)("brake", brake)("exitButton", exitButton);
}

void UIPedalInput::Press(SelfUIButton* button, int pointer, bool down) {
  if (!button) return;
  Engine::PointerEventData data(pointer);
  // In and down, so the pedal shows its pressed look as under a finger.
  if (down) {
    button->OnPointerEnter(data);
    button->OnPointerDown(data);
  } else {
    button->OnPointerUp(data);
    button->OnPointerExit(data);
  }
}

void UIPedalInput::Apply(int pointer, Held& held, Held want, bool down) {
  if (want.accelerator != held.accelerator && want.accelerator == down) {
    Press(accelerator.get(), pointer, down);
    held.accelerator = down;
  }
  if (want.brake != held.brake && want.brake == down) {
    Press(brake.get(), pointer, down);
    held.brake = down;
  }
}

std::optional<UIPedalInput::Held> UIPedalInput::HeldInFrame(int frame) {
  if (frame != s_heldFrame) return std::nullopt;
  return s_held;
}

std::optional<PedalTaps> UIPedalInput::TapsInFrame(int frame) {
  if (frame != s_heldFrame) return std::nullopt;
  return s_taps;
}

void UIPedalInput::Tap(SelfUIButton* button, int pointer, bool held, int count) {
  for (int i = 0; i < count; ++i) {
    Press(button, pointer, !held);
    Press(button, pointer, held);
  }
}

PedalTaps UIPedalInput::CountTaps(Held now) {
  auto extra = [](SelfUIButton* button, unsigned long long& seen, bool was, bool is) {
    if (!button) return 0;
    const unsigned long long downs = button->Presses() - seen;
    seen = button->Presses();
    // A pedal that went from up to held owes one down to that.
    const unsigned long long edge = is && !was ? 1 : 0;
    return downs > edge ? static_cast<int>(downs - edge) : 0;
  };
  PedalTaps taps;
  taps.accelerator = extra(accelerator.get(), _acceleratorPresses, _lastHeld.accelerator, now.accelerator);
  taps.brake = extra(brake.get(), _brakePresses, _lastHeld.brake, now.brake);
  _lastHeld = now;
  return taps;
}

void UIPedalInput::OnEnable() {
  // Counting starts from here: presses made before belong to no frame of this HUD's.
  _acceleratorPresses = accelerator ? accelerator->Presses() : 0;
  _brakePresses = brake ? brake->Presses() : 0;
  _lastHeld = {accelerator && accelerator->IsHeld(), brake && brake->IsHeld()};
}

void UIPedalInput::Update() {
  const PedalTaps scriptTaps = std::exchange(s_scriptedTaps, PedalTaps{});
  // No input event since the last full pass: keys and pad read as then, nothing went down,
  // so with the pedals already matching them every press below would be a no-op.
  const unsigned long long changes = Input::changeCount();
  if (changes == _inputSeen && !s_scripted && !scriptTaps.Any() && _keyboard == _lastKeys &&
      _controller == _lastPad && _script == Held{}) {
    s_held = {accelerator && accelerator->IsHeld(), brake && brake->IsHeld()};
    s_taps = CountTaps(s_held);
    s_heldFrame = Engine::Time::frameCount();
    return;
  }
  _inputSeen = changes;
  Held keys;
  keys.accelerator = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
  keys.brake = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
  Held pad;
  pad.accelerator = Input::GetControllerAxis(ControllerAxis::TriggerRight) > kTriggerThreshold ||
                    Input::GetControllerButton(ControllerButton::A);
  pad.brake = Input::GetControllerAxis(ControllerAxis::TriggerLeft) > kTriggerThreshold ||
              Input::GetControllerButton(ControllerButton::B);
  // Down and up within this frame: a tap, unless the pedal is held by the same device.
  PedalTaps keyTaps, padTaps;
  keyTaps.accelerator = !keys.accelerator && (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D));
  keyTaps.brake = !keys.brake && (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A));
  padTaps.accelerator = !pad.accelerator && Input::GetControllerButtonDown(ControllerButton::A);
  padTaps.brake = !pad.brake && Input::GetControllerButtonDown(ControllerButton::B);
  _lastKeys = keys;
  _lastPad = pad;
  Held script = s_scripted.value_or(Held{});
  if (s_scripted) {
    keys = pad = Held{};
    keyTaps = padTaps = PedalTaps{};
    // A replay's taps came before the held pedals of their frame, as a finger's do.
    Tap(accelerator.get(), kReplayPointer, _script.accelerator, scriptTaps.accelerator);
    Tap(brake.get(), kReplayPointer, _script.brake, scriptTaps.brake);
  }
  // New holds first: a pedal handed from a key to the controller in one frame stays held.
  Apply(kKeyboardPointer, _keyboard, keys, true);
  Apply(kControllerPointer, _controller, pad, true);
  Apply(kReplayPointer, _script, script, true);
  Apply(kKeyboardPointer, _keyboard, keys, false);
  Apply(kControllerPointer, _controller, pad, false);
  Apply(kReplayPointer, _script, script, false);
  Tap(accelerator.get(), kKeyboardPointer, _keyboard.accelerator, keyTaps.accelerator);
  Tap(brake.get(), kKeyboardPointer, _keyboard.brake, keyTaps.brake);
  Tap(accelerator.get(), kControllerPointer, _controller.accelerator, padTaps.accelerator);
  Tap(brake.get(), kControllerPointer, _controller.brake, padTaps.brake);
  s_held = {accelerator && accelerator->IsHeld(), brake && brake->IsHeld()};
  s_taps = CountTaps(s_held);
  s_heldFrame = Engine::Time::frameCount();

  if (exitButton && !UINavigation::Covered() &&
      (Input::GetKeyDown(KeyCode::Escape) || Input::GetControllerButtonDown(ControllerButton::Start)))
    exitButton->Press();
}

void UIPedalInput::OnDisable() {
  // Keys still down when the pedals go away are let go, or the car would keep driving.
  Apply(kKeyboardPointer, _keyboard, {}, false);
  Apply(kControllerPointer, _controller, {}, false);
  Apply(kReplayPointer, _script, {}, false);
}

}  // namespace GameCore
