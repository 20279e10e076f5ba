/*
 * Acts as the player's finger for full-screen ads, one step per call. A waiting request goes to
 * the ad manager first; then the close button of the ad on screen is pressed in one call and
 * released in the next. `pressed_` carries the press from call to call, and `request_` holds a
 * single request, so a newer one replaces it.
 */
#include "app/AdRunner.h"

#include "engine/input/Input.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "monetization/BaseAdsManager.h"

namespace {
constexpr int kRunnerPointer = 7;  // a finger of its own, apart from the mouse
}

bool AdRunner::KnownRequest(const std::string& kind) {
  return kind == "interstitial" || kind == "rewarded" || kind == "force";
}

int AdRunner::shown() const {
  Engine::LocalMaxSdk* sdk = Engine::LocalMaxSdk::Local();
  return sdk ? sdk->shownCount() : 0;
}

void AdRunner::BeforeFrame() {
  using GameCode::BaseAdsManager;
  // The request waits, frame after frame, until the manager exists and reports rewarded ads ready;
  // interstitials wait for the same signal.
  if (!request_.empty() && BaseAdsManager::INSTANCE && BaseAdsManager::INSTANCE->RewardedAdsIsReady()) {
    BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
    if (request_ == "interstitial") ads->ShowInterstitialDirectly();
    if (request_ == "rewarded") ads->ShowRewardAds(GameCode::RewardType::Test, nullptr);
    if (request_ == "force") ads->ShowForceInterstitial();
    request_.clear();
  }
  Engine::LocalMaxSdk* sdk = Engine::LocalMaxSdk::Local();
  Engine::HouseAdOverlay* overlay = sdk ? sdk->showing() : nullptr;
  Engine::Button* close = overlay ? overlay->closeButton() : nullptr;
  // Tested before a new press, and returns, so down and up never fall in the same call. The
  // position is worked out again in case the button has moved.
  if (pressed_) {
    // The finger goes up on the button in the next frame: a full click.
    pressed_ = false;
    if (close) {
      Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(close->GetComponent<Engine::RectTransform>());
      Engine::Input::QueuePointerUp(kRunnerPointer, at);
    }
    return;
  }
  if (!close || !close->gameObject()->activeInHierarchy()) return;
  Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(close->GetComponent<Engine::RectTransform>());
  Engine::Input::QueuePointerDown(kRunnerPointer, at);
  pressed_ = true;
}
