#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace GameCore {

using OnClickDownUIEvent = Engine::UIEvent<>;
using OnClickUpUIEvent = Engine::UIEvent<>;
using OnClickStayUIEvent = Engine::UIEvent<>;

// A button that reports press, hold and release apart: the pedals. Several pointers may
// hold it at once (a finger and a key); it counts as held while any of them does, so
// its down and up events come once per hold, whichever input made it.
class SelfUIButton : public Engine::Button {
 public:
  // Its held event comes before the car reads its pedals.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  OnClickDownUIEvent& OnClickDownEvent() { return _onClickDownEvent; }
  OnClickUpUIEvent& OnClickUpEvent() { return _onClickUpEvent; }
  OnClickStayUIEvent& OnClickStayEvent() { return _onClickStayEvent; }

  bool IsHeld() const { return _onClickDown; }
  // Down events so far: a press let go before anyone read IsHeld still counts.
  unsigned long long Presses() const { return _presses; }

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  void OnPointerExit(Engine::PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Pointers holding the button: mouse -1, fingers 0.., keyboard and controller their own ids.
  std::vector<int> _holders;
  bool _onClickDown = false;
  unsigned long long _presses = 0;
  OnClickDownUIEvent _onClickDownEvent;
  OnClickUpUIEvent _onClickUpEvent;
  OnClickStayUIEvent _onClickStayEvent;
};

}  // namespace GameCore
