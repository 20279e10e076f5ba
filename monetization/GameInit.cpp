/*
 * Brings the player from the boot scene into the game and reports the launch to Adjust. Start
 * begins two things side by side: the protection timer, which ends in LoadNext, and the Loading
 * routine, which holds the game scene back. They meet in isNext: LoadNext sets it, and Loading
 * polls it every frame.
 */
#include "monetization/GameInit.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdjustSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/Reachability.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "monetization/AdsInfoSetting.h"
#include "monetization/BaseAdsManager.h"

#include <stdexcept>

namespace GameCode {

REGISTER_COMPONENT(GameInit, "GameCode.GameInit");

void GameInit::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("firstLaunchToken", firstLaunchToken)("everyLaunchToken", everyLaunchToken);
}

void GameInit::Awake() {
  Engine::GameAnalyticsSdk::Instance().Initialize();
  Engine::Application::SetTargetFrameRate(60);
}

void GameInit::Start() {
  float protection = PavoAdsBase::Setting().appOpenAdsProtectionCd;
  Engine::Debug::Log(fmt::format("PavoAdsBase.Setting.appOpenAdsProtectionCd ==== {}", protection));
  // Overwrites the default of 5, so LoadingBar, which reads this field, fills over the same time
  // as the timer below.
  ForceEnterGameCd = protection;
  Invoke("DestroyAd", ForceEnterGameCd, [this] { DestroyAd(); });
  StartCoroutine(Loading());
}

Engine::Routine GameInit::Loading() {
  // Without the game scene the boot scene would sit there for ever: a failed start-up.
  _load = Engine::SceneManager::LoadSceneAsync(1, Engine::LoadSceneMode::Single);
  if (!_load) throw std::runtime_error("the game scene (build index 1) could not be loaded");
  // Keeps the loaded scene from taking over before the protection time is up.
  _load->SetAllowSceneActivation(false);
  Engine::Debug::Log("开始加载场景");
  Engine::AsyncOperationPtr load = _load;
  while (!load->isDone()) {
    // Both conditions are needed, in either order: a fast load waits for isNext, and a slow one
    // goes on after the timer has fired.
    if (load->progress() >= 0.9f && isNext) {
      load->SetAllowSceneActivation(true);
      Engine::Debug::Log("场景加载完成");
    }
    co_await Engine::NextFrame{};
  }
  if (load->failed()) throw std::runtime_error("the game scene (build index 1) could not be loaded");
}

void GameInit::DestroyAd() {
  Engine::Debug::Log("DestroyAd()");
  LoadNext();
}

std::string GameInit::NetworkType() {
  switch (Engine::Reachability::internetReachability()) {
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "mobile";
    default: return "null";
  }
}

std::string GameInit::UtcTicks() {
  using namespace std::chrono;
  // Seconds from 0001-01-01 to 1970-01-01.
  constexpr long long kEpochOffsetSeconds = 62135596800LL;
  // A .NET tick is 100 ns, hence the division. One second after the start of 1970 gives
  // 621355968010000000.
  long long sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
  return std::to_string(kEpochOffsetSeconds * 10000000LL + sinceEpoch);
}

void GameInit::LoadNext() {
  isNext = true;
  // In MAXAdsManager this withdraws the pending chance to show an app-open ad, so one that loads
  // late does not cover the game; the next chance comes on return from the background.
  if (PavoAdsBase::Setting().needAppOpenAdsProtection && BaseAdsManager::INSTANCE)
    BaseAdsManager::INSTANCE->NotShowOpenAd();
  std::string network = NetworkType();
  std::string time = UtcTicks();
  Engine::AdjustSdk& adjust = Engine::AdjustSdk::Instance();
  // The key in PlayerPrefs marks the first launch as reported. It is saved at once, so later
  // launches send only the every-launch event below.
  if (!Engine::PlayerPrefs::HasKey(kFirstTimeKey)) {
    Engine::AdjustEvent first(firstLaunchToken);
    first.addCallbackParameter("network", network);
    first.addCallbackParameter("time", time);
    first.setTransactionId(adjust.getAdid());
    adjust.trackEvent(first);
    Engine::PlayerPrefs::SetInt(kFirstTimeKey, 1);
    Engine::PlayerPrefs::Save();
  }
  Engine::AdjustEvent every(everyLaunchToken);
  every.addCallbackParameter("network", network);
  every.addCallbackParameter("time", time);
  adjust.trackEvent(every);
}

}  // namespace GameCode
