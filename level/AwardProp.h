#pragma once
#include "creatures/BaseProp.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioClip;
class Collider2D;
}  // namespace Engine

namespace GameCode {

// A pickup on the road (a coin): the car driving through its trigger collects it once,
// with its sound and gold flying to the HUD's counter.
class AwardProp : public BaseProp {
 public:
  Engine::Ref<Engine::AudioClip> _GetGoldClip;

  bool Collected() const { return _collected; }

  void Start() override;
  void OnTriggerEnter2D(Engine::Collider2D& other) override;
  void Describe(Engine::Fields& fields) override;

 protected:
  GameCore::AwardType _AwardType() const override { return GameCore::AwardType::Levle; }

 private:
  // The body and a wheel can enter in the same step; only the first one pays.
  bool _collected = false;
};

}  // namespace GameCode
