#include "monetization/BaseAdsManager.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Debug.h"

namespace GameCode {

namespace {

// Remote values are outside input: parsed the same way on every device, whatever its
// language settings, and the whole text must be the number.
bool ParseInvariant(std::string_view text, double& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseWhole(std::string_view text, int& value) {
  double number = 0;
  if (!ParseInvariant(text, number) || number != std::floor(number) || std::fabs(number) > 1e9) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

void BaseAdsManager::Awake() {
  if (INSTANCE && INSTANCE.get() != this) {
    gameObject()->SetActive(false);
    Engine::Destroy(gameObject());
    return;
  }
  INSTANCE = this;

  Engine::Application::SetTargetFrameRate(60);
  adsInfoSetting = &PavoAdsBase::Setting();
  INTER_ADS = adsInfoSetting->interstitialAdsCd;
  FORCE_ADS = adsInfoSetting->forceAdsCd;

  Engine::GameAnalyticsSdk& ga = Engine::GameAnalyticsSdk::Instance();
  ga.Initialize();
  Engine::Ref<BaseAdsManager> self(this);
  remoteListener_ = ga.AddRemoteConfigsUpdatedListener([self] {
    if (self) self->RefreshRemoteConfig();
  });
  RefreshRemoteConfig();

  InitSDK();
  Engine::DontDestroyOnLoad(gameObject());
  Engine::Debug::Log("Base Ads Manager Init Success!");
}

void BaseAdsManager::Start() { originTimeScale = Engine::Time::timeScale(); }

void BaseAdsManager::OnDestroy() {
  if (INSTANCE.get() != this) return;
  if (remoteListener_) Engine::GameAnalyticsSdk::Instance().RemoveRemoteConfigsUpdatedListener(remoteListener_);
  remoteListener_ = 0;
  // The game must not stay frozen or silent behind a manager that is gone.
  if (soundPaused_) ResetTime();
  INSTANCE = nullptr;
}

void BaseAdsManager::RefreshRemoteConfig() {
  Engine::GameAnalyticsSdk& ga = Engine::GameAnalyticsSdk::Instance();
  // A value that does not parse ends the refresh there; values of zero or below would
  // show ads back to back (or never time out) and are ignored.
  auto refresh = [&]() {
    double inter = 0;
    if (!ParseInvariant(ga.GetRemoteConfigsValueAsString("INTER_ADS", fmt::format("{}", static_cast<int>(INTER_ADS))),
                        inter))
      return;
    if (inter > 0) INTER_ADS = static_cast<float>(inter);
    int startLevel = 0;
    if (!ParseWhole(ga.GetRemoteConfigsValueAsString("START_ADS_LV", "3"), startLevel)) return;
    if (startLevel > 0) START_ADS_LV = startLevel;
    int afk = 0;
    if (!ParseWhole(ga.GetRemoteConfigsValueAsString("AFK_ADS", "20"), afk)) return;
    if (afk > 0) AFK_ADS = static_cast<float>(afk);
    int force = 0;
    if (!ParseWhole(ga.GetRemoteConfigsValueAsString("FORCE_ADS", fmt::format("{}", static_cast<int>(FORCE_ADS))),
                    force))
      return;
    if (force > 0) FORCE_ADS = static_cast<float>(force);
  };
  refresh();
  Engine::Debug::Log(fmt::format("{}_{}", INTER_ADS, START_ADS_LV));
  Engine::Debug::Log(fmt::format("{}_{}", AFK_ADS, FORCE_ADS));
}

bool BaseAdsManager::AdsClosedForTesting() {
  return Engine::Application::isDebugBuild() && Engine::PlayerPrefs::GetInt("IsCloseAD", 0) == 1;
}

void BaseAdsManager::ShowRewardAds(RewardType rType, RewardCallback callback) {
  if (AdsClosedForTesting()) {
    if (callback) callback();
    return;
  }
  rewardType = rType;
  rewardCallback = std::move(callback);
  PlayerRewardAds();
}

void BaseAdsManager::StopTime() {
  // The ad gives the game back the speed it took: a guide step's or the finish's slow
  // motion goes on after it.
  if (!soundPaused_) originTimeScale = Engine::Time::timeScale();
  Engine::Time::SetTimeScale(0);
  Engine::AudioListener::SetPause(true);
  soundPaused_ = true;
  Engine::AudioListener::SetPause(true);
}

void BaseAdsManager::ResetTime() {
  // Unless the game set a speed of its own while the ad showed (the finish's slow motion
  // ran out): the speed found when the ad came is stale then.
  if (Engine::Time::timeScale() <= 0) Engine::Time::SetTimeScale(originTimeScale);
  Engine::AudioListener::SetPause(false);
  soundPaused_ = false;
  Engine::AudioListener::SetPause(false);
}

void BaseAdsManager::OnApplicationPauseOnAds(bool isPaused) {
  if (isPaused)
    StopTime();
  else
    ResetTime();
}

std::string BaseAdsManager::GetGAPlacementByRewardType() const { return RewardTypePlacement(rewardType); }

}  // namespace GameCode
