#pragma once
#include "engine/core/Behaviour.h"
#include "ui/IUIPanel.h"

namespace GameCore {

// The base of every screen. The panel manager creates, opens, closes and destroys
// panels; a panel only says what opening and closing mean for it. Overrides of Open
// and Close call the base first.
class UIBasePanel : public Engine::Behaviour, public IUIPanel {
 public:
  // Hides the panel's object.
  void Close() override;
  // Shows the panel's object.
  void Open() override;
  // Runs when the panel is opened again while it is open.
  virtual void Reset() {}

 protected:
  UIBasePanel() = default;
};

}  // namespace GameCore
