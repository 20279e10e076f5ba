#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace GameCode {

// A frame-rate read-out: the mean of the per-frame rates over each interval of real time.
class FPS : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> fpsText;
  float updateInterval = 1;
  float accumulated = 0;
  int frames = 0;
  float timeRemaining = 1;
  float fps = 15;
  float lastSample = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;
};

}  // namespace GameCode
