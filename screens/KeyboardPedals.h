#pragma once
#include "engine/core/Behaviour.h"

namespace GameCode {

// The test track's pedals are the battle HUD's, as in a level: touch, mouse, keyboard
// (Right/D accelerator, Left/A brake) and game controllers all press the same two
// on-screen pedals. A scene without the level flow puts this on an object to open the
// HUD once the game's root is up, and closes it when the scene goes.
class KeyboardPedals : public Engine::Behaviour {
 public:
  void Update() override;
  void OnDestroy() override;

 private:
  bool _opened = false;
};

}  // namespace GameCode
