#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "monetization/RewardType.h"

namespace Engine {
class Button;
}

namespace GameCode {

// Keeps a reward button clickable only while a rewarded video is ready: checked once
// every 91 frames.
class RewardReady : public Engine::Behaviour {
 public:
  RewardType type = RewardType::Null;  // not used
  void Start() override;
  void Update() override;

 private:
  int frames_ = 0;
};

// The same, checked at once and then every 2 seconds of game time; takes its own button
// when none is set.
class RewardedAdsButtonSelfCheck : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Button> _adButton;
  float _adButtonInteractCheckTimeThreshold = 2.0f;
  void Start() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void Check();
  float gathered_ = 0;
};

// The banner's backdrop in the interface: kept across scenes, as wide as the screen plus
// a margin and as tall as the banner.
class Banner : public Engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
};

}  // namespace GameCode
