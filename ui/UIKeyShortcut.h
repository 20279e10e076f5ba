#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace GameCore {

// Lets a key and a controller button press the button on the same object, so no
// screen is mouse-only: the press is the button's own click, with its checks.
//   {"type": "GameCore.UIKeyShortcut", "key": "Return", "alternateKey": "Space", "pad": "A"}
// Key names: A..Z, Return, Space, Escape, Backspace, Tab, LeftArrow.. ; pad names: A, B,
// X, Y, Start, Back, LB, RB.
class UIKeyShortcut : public Engine::Behaviour {
 public:
  std::string key;
  std::string alternateKey;
  std::string pad;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  bool LetterPressed() const;

  Engine::Ref<Engine::Button> _button;
  int _key = 0, _alternateKey = 0, _pad = -1;
  int _shownFrame = 0;
};

}  // namespace GameCore
