/*
 * Compares the keys held this frame with the two flags kept from the last one and turns the
 * differences into pedal events on the bus. The flags are written after the events are raised,
 * since a press or release shows only against their old values. OnDisable uses the same flags to
 * let go of what is still held.
 */
#include "vehicle/KeyboardPedals.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"

namespace GameCode {

REGISTER_COMPONENT(KeyboardPedals, "GameCode.KeyboardPedals");

void KeyboardPedals::Update() {
  using Engine::Input;
  using Engine::KeyCode;
  const bool accelerator = Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow);
  const bool brake = Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow);
  GameCore::EventSystem* bus = GameCore::Game::EventSystem();
  if (!bus) {
    // With no bus the flags still follow the keys, so a key pressed meanwhile and still held when
    // a bus appears raises "Stay" without a late "Down".
    _accelerator = accelerator;
    _brake = brake;
    return;
  }
  if (accelerator && !_accelerator) bus->InvokeEvent(EventKey::UI::MotorTorque_OnClick_Down);
  if (accelerator) bus->InvokeEvent(EventKey::UI::MotorTorque_OnClick_Stay);
  if (!accelerator && _accelerator) bus->InvokeEvent(EventKey::UI::MotorTorque_OnClick_Up);
  if (brake) bus->InvokeEvent(EventKey::UI::BrakeTorque_OnClick_Stay);
  if (!brake && _brake) bus->InvokeEvent(EventKey::UI::BrakeTorque_OnClick_Up);
  _accelerator = accelerator;
  _brake = brake;
}

void KeyboardPedals::OnDisable() {
  // A pedal held while the pedals go away is let go, or the car would keep driving.
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    if (_accelerator) bus->InvokeEvent(EventKey::UI::MotorTorque_OnClick_Up);
    if (_brake) bus->InvokeEvent(EventKey::UI::BrakeTorque_OnClick_Up);
  }
  _accelerator = false;
  _brake = false;
}

}  // namespace GameCode
