#include "ui/UIPedalInput.h"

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

void UIPedalInput::Update() {
  Held keys;
  keys.accelerator = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
  keys.brake = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
  Held pad;
  pad.accelerator = Input::GetControllerAxis(ControllerAxis::TriggerRight) > kTriggerThreshold ||
                    Input::GetControllerButton(ControllerButton::A);
  pad.brake = Input::GetControllerAxis(ControllerAxis::TriggerLeft) > kTriggerThreshold ||
              Input::GetControllerButton(ControllerButton::B);
  Held script = s_scripted.value_or(Held{});
  if (s_scripted) keys = pad = Held{};
  // New holds first: a pedal handed from a key to the controller in one frame stays held.
  Apply(kKeyboardPointer, _keyboard, keys, true);
  Apply(kControllerPointer, _controller, pad, true);
  Apply(kReplayPointer, _script, script, true);
  Apply(kKeyboardPointer, _keyboard, keys, false);
  Apply(kControllerPointer, _controller, pad, false);
  Apply(kReplayPointer, _script, script, false);
  s_held = {accelerator && accelerator->IsHeld(), brake && brake->IsHeld()};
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
