#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "monetization/AdsInfoSetting.h"
#include "monetization/RewardType.h"

namespace GameCode {

// The game's one door to advertising. Callers go through INSTANCE, which is null when no
// ad manager lives (tests, tools): treat that as "no ad available".
//   if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
// The base versions of the ad operations do nothing; the mediation manager fills them in.
class BaseAdsManager : public Engine::Behaviour {
 public:
  using RewardCallback = std::function<void()>;

  static inline Engine::Ref<BaseAdsManager> INSTANCE;

  static inline float INTER_ADS = 30;
  static inline int START_ADS_LV = 3;
  static inline float AFK_ADS = 20;
  static inline float FORCE_ADS = 60;
  static inline RewardType rewardType = RewardType::Null;
  // While set (a replay plays), no full-screen ad shows: not the paced or forced
  // interstitials, not the app-open ad on coming back to the game.
  static inline bool holdFullScreenAds = false;

  // The settings record, taken from PavoAdsBase::Setting() when the manager wakes.
  AdsInfoSetting* adsInfoSetting = nullptr;
  float originTimeScale = 1;
  RewardCallback rewardCallback;
  // Raised whenever an interstitial closes.
  std::function<void()> onCloseInterstitial;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual std::string GaSdkName() const { return "admob"; }
  virtual void InitSDK() {}
  virtual void ShowInterstitial() {}
  virtual int ReturnADStartLvl() const { return START_ADS_LV; }
  virtual void PlayerRewardAds() {}
  virtual bool RewardedAdsIsReady() { return false; }
  virtual void NotShowOpenAd() {}
  // A paced interstitial: shown only when the pacing timer has run out.
  virtual void ShowNormalInterstitial() {}
  virtual void ShowInterstitialDirectly() {}
  virtual void ShowForceInterstitial() {}
  virtual void StopForceInterstitial() {}
  virtual void HideBanner() {}
  virtual void ShowBanner() {}

  // The one entry for rewarded videos: `callback` runs on the main thread once the video
  // has been watched to the end; a video closed early pays nothing.
  void ShowRewardAds(RewardType rType, RewardCallback callback);
  // Game time and sound stop while a full-screen ad covers the game.
  void StopTime();
  void ResetTime();
  void OnApplicationPauseOnAds(bool isPaused);
  // The placement text of the pending rewarded video.
  std::string GetGAPlacementByRewardType() const;

  // "IsCloseAD" switches ads off for testing, honoured only in development builds.
  static bool AdsClosedForTesting();
  // Whether the ad layer holds game sound paused right now (the engine's global pause).
  static bool soundPaused() { return soundPaused_; }

 protected:
  // The remote-config refresh: pacing values from the analytics service's remote configuration.
  void RefreshRemoteConfig();

 private:
  static inline bool soundPaused_ = false;
  int remoteListener_ = 0;
};

}  // namespace GameCode
