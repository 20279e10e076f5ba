#pragma once
#include <string_view>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

  // The object at `path` below the panel, its transform or its component of type T; null,
  // with a warning naming the panel and the path, when the template lacks it.
  template <class T>
  T* Child(std::string_view path) {
    Engine::GameObject* go = ChildObject(path);
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
      return go;
    } else if constexpr (std::is_same_v<T, Engine::Transform>) {
      return go ? go->transform() : nullptr;
    } else {
      return go ? go->GetComponent<T>() : nullptr;
    }
  }

 private:
  Engine::GameObject* ChildObject(std::string_view path);

  int _closeSerial = 0;
};

}  // namespace GameCore
