#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// An on/off switch: a click flips it; its graphic (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void Describe(Fields& fields) override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = true;
};

}  // namespace Engine
