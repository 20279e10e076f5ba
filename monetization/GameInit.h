#pragma once
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"

namespace GameCode {

// The boot scene's loader: loads the game scene in the background and lets it take
// over once it has loaded.
class GameInit : public Engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LoadNext();

 private:
  Engine::AsyncOperationPtr _load;
};

}  // namespace GameCode
