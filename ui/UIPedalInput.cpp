#include "ui/UIPedalInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "ui/SelfUIButton.h"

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

void UIPedalInput::Apply(int pointer, Held& held, Held want) {
  if (want.accelerator != held.accelerator) Press(accelerator.get(), pointer, want.accelerator);
  if (want.brake != held.brake) Press(brake.get(), pointer, want.brake);
  held = want;
}

void UIPedalInput::Update() {
  Held keys;
  keys.accelerator = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
  keys.brake = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
  Apply(kKeyboardPointer, _keyboard, keys);

  Held pad;
  pad.accelerator = Input::GetControllerAxis(ControllerAxis::TriggerRight) > kTriggerThreshold ||
                    Input::GetControllerButton(ControllerButton::A);
  pad.brake = Input::GetControllerAxis(ControllerAxis::TriggerLeft) > kTriggerThreshold ||
              Input::GetControllerButton(ControllerButton::B);
  Apply(kControllerPointer, _controller, pad);

  if (exitButton && (Input::GetKeyDown(KeyCode::Escape) || Input::GetControllerButtonDown(ControllerButton::Start)))
    exitButton->Press();
}

void UIPedalInput::OnDisable() {
  // Keys still down when the pedals go away are let go, or the car would keep driving.
  Apply(kKeyboardPointer, _keyboard, {});
  Apply(kControllerPointer, _controller, {});
}

}  // namespace GameCore
