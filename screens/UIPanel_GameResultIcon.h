#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace GameCode {

// A mascot icon of the result screens. Its looks follow three triggers: "Default" (idle,
// grey), "MascotItem" (being counted: pops) and "MascotFlash" (stands for a collected
// mascot: lit and pulsing).
class UIPanel_GameResultIcon : public Engine::Behaviour {
 public:
  void SetTrigger(const std::string& trigger);
  const std::string& State() const { return _state; }

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  Engine::Ref<Engine::Image> _image;
  std::string _state = "Default";
  float _time = 0;
};

}  // namespace GameCode
