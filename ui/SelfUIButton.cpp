#include "ui/SelfUIButton.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(SelfUIButton, "GameCore.SelfUIButton");

void SelfUIButton::OnEnable() {
  Engine::Button::OnEnable();
  _holders.clear();
  _onClickDown = false;
}

void SelfUIButton::OnDisable() {
  Engine::Button::OnDisable();
  // Re-enabled, it is not held: whatever held it let go while it was away.
  _holders.clear();
  _onClickDown = false;
}

void SelfUIButton::OnPointerDown(Engine::PointerEventData& eventData) {
  Engine::Button::OnPointerDown(eventData);
  const bool wasHeld = _onClickDown;
  if (std::find(_holders.begin(), _holders.end(), eventData.pointerId) == _holders.end())
    _holders.push_back(eventData.pointerId);
  _onClickDown = true;
  // A second finger or a key on a pedal already held is the same hold.
  if (wasHeld) return;
  ++_presses;
  _onClickDownEvent.Invoke();
}

void SelfUIButton::OnPointerUp(Engine::PointerEventData& eventData) {
  Engine::Button::OnPointerUp(eventData);
  std::erase(_holders, eventData.pointerId);
  if (!_holders.empty()) return;  // another finger or key still holds it
  _onClickDown = false;
  _onClickUpEvent.Invoke();
}

void SelfUIButton::OnPointerExit(Engine::PointerEventData& eventData) {
  Engine::Button::OnPointerExit(eventData);
  // Sliding off ends the hold at once; the up event waits for the finger to lift.
  std::erase(_holders, eventData.pointerId);
  if (_holders.empty()) _onClickDown = false;
}

void SelfUIButton::Update() {
  Engine::Button::Update();
  if (_onClickDown) _onClickStayEvent.Invoke();
}

}  // namespace GameCore
