/*
 * Switches reward buttons on and off by whether the ads manager has a rewarded video ready, and
 * sizes a banner backdrop to the screen. Both button components poll the same helper, one counting
 * frames and the other adding up game time, so a button can lag a little behind the real state.
 */
#include "monetization/RewardButtons.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "monetization/BaseAdsManager.h"

namespace GameCode {

REGISTER_COMPONENT(RewardReady, "GameCode.RewardReady");
REGISTER_COMPONENT(RewardedAdsButtonSelfCheck, "GameCode.RewardedAdsButtonSelfCheck");
REGISTER_COMPONENT(Banner, "GameCode.Banner");

namespace {
// With no ads manager the answer is false, so the buttons stay disabled.
bool VideoReady() { return BaseAdsManager::INSTANCE && BaseAdsManager::INSTANCE->RewardedAdsIsReady(); }
}  // namespace

void RewardReady::Start() {
  if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(false);
}

void RewardReady::Update() {
  if (++frames_ <= 90) return;
  frames_ = 0;
  if (auto* button = GetComponent<Engine::Button>()) button->SetInteractable(VideoReady());
}

void RewardedAdsButtonSelfCheck::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_adButton", _adButton)("_adButtonInteractCheckTimeThreshold", _adButtonInteractCheckTimeThreshold);
}

void RewardedAdsButtonSelfCheck::Start() {
  if (!_adButton) _adButton = GetComponent<Engine::Button>();
  Check();
}

void RewardedAdsButtonSelfCheck::Check() {
  if (_adButton) _adButton->SetInteractable(VideoReady());
}

void RewardedAdsButtonSelfCheck::Update() {
  if (!_adButton) {
    Engine::Debug::LogWarning("_adButton not detected.");
    return;
  }
  gathered_ += Engine::Time::deltaTime();
  if (gathered_ > _adButtonInteractCheckTimeThreshold) {
    // Starting from zero drops the overshoot, so checks come slightly further apart than the
    // threshold.
    gathered_ = 0;
    Check();
  }
}

void Banner::Awake() { Engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject()); }

void Banner::Start() {
  auto* rect = GetComponent<Engine::RectTransform>();
  if (!rect) return;
  float width = Engine::UIEventSystem::Get().screenSize().x;
  // A screen 1080 wide gives 1720 by 193: 1080 / 6.4 is 168.75, floored to 168, plus 25.
  rect->SetSizeDelta({width + 640, std::floor(width / 6.4f) + 25});
}

}  // namespace GameCode
