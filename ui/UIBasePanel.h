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

  // Counts the closes the panel manager starts. A show that ends after a close began
  // does not open the panel again.
  void MarkClosing() { ++_closeSerial; }
  int CloseSerial() const { return _closeSerial; }

 protected:
  UIBasePanel() = default;

 private:
  int _closeSerial = 0;
};

}  // namespace GameCore
