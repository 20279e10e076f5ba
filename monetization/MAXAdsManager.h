#pragma once
#include <functional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/MaxSdk.h"
#include "monetization/BaseAdsManager.h"

namespace GameCode {

// The ad manager over the mediation SDK: paced and forced interstitials, rewarded
// videos, app-open ads and the banner, with their analytics. Every SDK callback comes
// back on the SDK's thread and is handed to the main thread before it touches anything.
class MAXAdsManager : public BaseAdsManager {
 public:
  // The SDK key; empty here on purpose: the settings asset holds it, a scene may override.
  std::string SDK_KEY_STR;
  std::string openScreenAppId, interstitialAdsAppId, bannerAppid, rewardedAppId;
  // Adjust event tokens of the ad reports.
  std::string interstitialShownToken = "q7m2xa";
  std::string rewardedShownToken = "r4k9vd";
  std::string adRevenueToken = "v3n8pe";

  bool canOpenAd = false;
  bool appopened = false;
  bool noBanner = true;  // true: the banner is wanted
  bool _startLoopInterstitialAds = false;
  float LoopInterstitialCD = 0;
  float _loopInterstitialTimer = 0;
  bool _startTouchInterstitialAds = false;
  float TouchInterstitialCD = 0;
  float _touchInterstitialTimer = 0;
  int retryAttempt = 0;
  bool crunning = false;
  bool resetforce = false;
  Engine::Coroutine forceInter;
  Engine::Ref<Engine::GameObject> countDown;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void Describe(Engine::Fields& fields) override;

  std::string GaSdkName() const override { return "applovin"; }
  void InitSDK() override;
  void ShowInterstitial() override;
  void PlayerRewardAds() override;
  bool RewardedAdsIsReady() override;
  void NotShowOpenAd() override;
  void ShowNormalInterstitial() override;
  void ShowInterstitialDirectly() override;
  void ShowForceInterstitial() override;
  void StopForceInterstitial() override;
  void HideBanner() override;
  void ShowBanner() override;

  void InitialOpenAppAds();
  void ShowAdIfReady();
  void InitializeBannerAds();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void StartLoopInterstitial();
  void ResetLoopInterstitial();
  void StartTouchInterstitial();
  void ResetTouchInterstitial();
  void ProcessTouchInterstitial();
  void CheckInternetConnection(std::function<void(bool)> syncResult);

  void LoadInterstitial();
  void LoadRewardedAd();

  // The GameAnalytics error for an SDK error code.
  static Engine::GAAdError MapError(Engine::MaxErrorCode code);
  // The delay before load retry number `attempt` (from 1): 2, 4, 8 ... capped at 64 s.
  static float RetryDelay(int attempt);

 private:
  void OnSdkInitialized();
  Engine::Routine ForceRoutine();
  void ShowCountDown(bool shown);
  void SetCountDown(float left);
  void ReportRevenue(const Engine::MaxAdInfo& info, const char* adType);
  void TrackShown(const std::string& token, const char* adType, const std::string& position);
  void WatchSceneLoads();
  // Wraps a handler so that it runs on the main thread, and only while this manager lives.
  template <class... Args, class F>
  std::function<void(const Args&...)> OnMain(F handler);

  std::set<std::string> seenScenes_;
  bool bannerSetUp_ = false;
};

}  // namespace GameCode
