#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Collider2D;
}

namespace GameCode {

class PlayerCarController;

// One end of a portal pair: the car driving past its middle reappears at the paired
// portal, with a short slow motion. The arrival end stays shut until the car has left
// it, so the car does not bounce back.
class Portal : public Engine::Behaviour {
 public:
  bool IsActivate = true;
  Engine::Ref<Portal> _ower;
  float _timeScale = 0.1f;
  // Real seconds.
  float _timeScaleDuration = 0.5f;
  int triggerCount = 0;
  bool isTransfer = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Engine::Collider2D& other) override;
  void OnTriggerExit2D(Engine::Collider2D& other) override;
  void OnDestroy() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void Transfer();
  static Engine::Routine SlowMotion(Engine::Ref<Portal> portal, float seconds);

  Engine::Ref<PlayerCarController> _player;
  bool _slowMotion = false;  // this portal's slow motion is on
};

}  // namespace GameCode
