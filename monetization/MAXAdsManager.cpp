/*
 * Runs interstitial, rewarded, app-open and banner ads through the MAX SDK, paces them and reports
 * them to GameAnalytics and Adjust. InitSDK leads through the SDK's initialised event to
 * OnSdkInitialized, which registers handlers and starts the first loads. Handlers with work to do
 * go through OnMain: the event is queued and handled later on the main thread, where game time is
 * stopped or resumed, the next ad loaded and the reward paid. Update drives the interval, idle and
 * scene checks, while ForceRoutine counts down to forced ads. The holdFullScreenAds flag keeps
 * back interstitials and app-open ads.
 */
#include "monetization/MAXAdsManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdjustSdk.h"
#include "engine/sdk/Reachability.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/DebugManager.h"
#include "monetization/DelayProcessor.h"
#include "monetization/LoggerW.h"
#include "monetization/ThreadedCallbackManager.h"

namespace GameCode {

REGISTER_COMPONENT(MAXAdsManager, "GameCode.MAXAdsManager");

namespace {

void Log(const std::string& text) { LoggerW::Instance().Log("vorblet" + text); }

Engine::MaxSdk& Max() { return Engine::MaxSdk::Instance(); }
Engine::GameAnalyticsSdk& GA() { return Engine::GameAnalyticsSdk::Instance(); }

}  // namespace

// Turns a handler into an SDK callback that queues it instead of running it. Arguments are
// captured by value because the SDK's references may no longer be valid when the queue is worked
// off. The Ref is resolved only at that point, so an event for a manager that has gone is dropped.
template <class... Args, class F>
std::function<void(const Args&...)> MAXAdsManager::OnMain(F handler) {
  Engine::Ref<MAXAdsManager> self(this);
  return [self, handler](const Args&... args) {
    // Runs on the SDK's thread: only copies go into the queue.
    ThreadedCallbackManager::AddCallback([self, handler, args...] {
      if (MAXAdsManager* manager = self.get()) handler(*manager, args...);
    });
  };
}

void MAXAdsManager::Describe(Engine::Fields& fields) {
  // The base class describes its own fields first. Ad unit ids and the SDK key left empty here are
  // filled in by InitSDK.
  BaseAdsManager::Describe(fields);
  fields("SDK_KEY_STR", SDK_KEY_STR)("openScreenAppId", openScreenAppId)("interstitialAdsAppId", interstitialAdsAppId)(
      "bannerAppid", bannerAppid)("rewardedAppId", rewardedAppId)("interstitialShownToken", interstitialShownToken)(
      "rewardedShownToken", rewardedShownToken)("adRevenueToken", adRevenueToken);
}

void MAXAdsManager::Awake() {
  // The queue to the main thread lives beside the manager.
  if (!GetComponent<ThreadedCallbackManager>()) gameObject()->AddComponent<ThreadedCallbackManager>();
  // Runs after the queue component is in place, so nothing started from the base class finds it
  // missing.
  BaseAdsManager::Awake();
}

void MAXAdsManager::Start() {
  BaseAdsManager::Start();
  GA().SubscribeMaxImpressions();
  // Only the holder's first child is switched on and off as the overlay. Without the object,
  // countDown stays null and forced ads come without a visible countdown.
  if (Engine::GameObject* holder = Engine::GameObject::Find("CountDown"); holder && holder->transform()->childCount() > 0) {
    countDown = holder->transform()->GetChild(0)->gameObject();
    // Forced ads count down in every scene.
    Engine::DontDestroyOnLoad(holder);
  }
}

// Doubles the wait with each failure in a row, up to 64 seconds: attempt 1 waits 2 s, attempt 3
// waits 8 s, and attempts 6 and 10 both wait 64 s. Negative attempts count as 0 and wait 1 s.
float MAXAdsManager::RetryDelay(int attempt) {
  return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, attempt))));
}

// Folds the MAX codes into the smaller GameAnalytics set for failure reports. A code without a
// case of its own becomes Unknown, so a new MAX code needs no change here to be reported.
Engine::GAAdError MAXAdsManager::MapError(Engine::MaxErrorCode code) {
  using C = Engine::MaxErrorCode;
  switch (code) {
    case C::NoNetwork:
    case C::NetworkError: return Engine::GAAdError::Offline;
    case C::NetworkTimeout: return Engine::GAAdError::InvalidRequest;
    case C::NoFill: return Engine::GAAdError::NoFill;
    case C::AdLoadFailed:
    case C::AdDisplayFailed:
    case C::FullscreenAdAlreadyShowing:
    case C::FullscreenAdNotReady: return Engine::GAAdError::InternalError;
    case C::NoActivity:
    case C::DontKeepActivitiesEnabled: return Engine::GAAdError::UnableToPrecache;
    default: return Engine::GAAdError::Unknown;
  }
}

// ---- start-up ----

void MAXAdsManager::InitSDK() {
  // Values set on the component win; the shared settings only fill the gaps. This has to come
  // before the key is passed on and before the first load uses an id.
  if (adsInfoSetting) {
    if (openScreenAppId.empty()) openScreenAppId = adsInfoSetting->appOpenId;
    if (interstitialAdsAppId.empty()) interstitialAdsAppId = adsInfoSetting->interstitialId;
    if (bannerAppid.empty()) bannerAppid = adsInfoSetting->bannerId;
    if (rewardedAppId.empty()) rewardedAppId = adsInfoSetting->rewardId;
    if (SDK_KEY_STR.empty()) SDK_KEY_STR = adsInfoSetting->sdkKey;
  }
  // The loads and handlers hang on the initialised event below, so with the SDK already running
  // there is nothing to start here.
  if (Max().IsInitialized()) return;
  Engine::Ref<MAXAdsManager> self(this);
  // The handler is registered before InitializeSdk so the event cannot be missed. Like the ad
  // events, it is queued for the main thread.
  Max().SetOnSdkInitializedEvent([self] {
    ThreadedCallbackManager::AddCallback([self] {
      if (self) self->OnSdkInitialized();
    });
  });
  Max().SetSdkKey(SDK_KEY_STR);
  Max().InitializeSdk();
}

void MAXAdsManager::OnSdkInitialized() {
  Log(GaSdkName() + " SDK Init Success!");
  InitialOpenAppAds();
  InitializeInterstitialAds();
  StartLoopInterstitial();
  // Rewarded ads are on unless the settings switch them off; with no settings object they are on
  // as well.
  if (!adsInfoSetting || !adsInfoSetting->noRewardAd) InitializeRewardedAds();
}

// ---- pacing ----

void MAXAdsManager::Update() {
  if (_startLoopInterstitialAds) {
    // Takes up a changed INTER_ADS and starts the wait afresh: if it goes from 30 to 60 with the
    // timer at 25, the next interstitial is a full 60 seconds away.
    if (LoopInterstitialCD != INTER_ADS) {
      LoopInterstitialCD = INTER_ADS;
      _loopInterstitialTimer = 0;
    }
    // Scaled time: the timer stands still while a full-screen ad has stopped the game.
    _loopInterstitialTimer += Engine::Time::deltaTime();
  }
  if (_startTouchInterstitialAds) ProcessTouchInterstitial();
  // Only after InitializeBannerAds has recorded the open scenes; before that each of them would
  // count as newly loaded.
  if (bannerSetUp_) WatchSceneLoads();
}

void MAXAdsManager::StartLoopInterstitial() {
  _startLoopInterstitialAds = true;
  _loopInterstitialTimer = 0;
}

void MAXAdsManager::ResetLoopInterstitial() { _loopInterstitialTimer = 0; }

void MAXAdsManager::ShowNormalInterstitial() {
  if (AdsClosedForTesting()) return;
  // With an interval of 30, a call at 29 s is ignored, while one at 31 s asks for an ad and
  // restarts the timer. Callers can therefore call at every suitable moment and leave the spacing
  // to this check.
  if (!(_loopInterstitialTimer > LoopInterstitialCD)) return;
  _loopInterstitialTimer = 0;
  ShowInterstitial();
  if (DebugManager* debug = DebugManager::Report()) debug->setInterTime();
}

// Skips the interval check, but restarts the timer so that a normal interstitial does not follow
// right behind.
void MAXAdsManager::ShowInterstitialDirectly() {
  ResetLoopInterstitial();
  ShowInterstitial();
  if (DebugManager* debug = DebugManager::Report()) debug->setInterTime();
}

void MAXAdsManager::ShowInterstitial() {
  // A request made during the hold is dropped, not kept for later.
  if (holdFullScreenAds) return;
  Max().ShowInterstitial(interstitialAdsAppId);
}

void MAXAdsManager::LoadInterstitial() { Max().LoadInterstitial(interstitialAdsAppId); }

// Reports a displayed ad to Adjust under the token of its kind. Interstitials have no placement
// and pass the text "null" as their position.
void MAXAdsManager::TrackShown(const std::string& token, const char* adType, const std::string& position) {
  Engine::AdjustEvent event(token);
  event.addCallbackParameter("ad_type", adType);
  event.addCallbackParameter("ad_position", position);
  Engine::AdjustSdk::Instance().trackEvent(event);
}

// Registers the interstitial handlers and starts the first load. After that the events keep an ad
// in stock: closing an ad or failing to display it loads the next at once, and a failed load tries
// again after RetryDelay.
void MAXAdsManager::InitializeInterstitialAds() {
  using Engine::MaxAdInfo;
  using Engine::MaxErrorInfo;
  using M = MAXAdsManager;
  Engine::MaxFullscreenCallbacks callbacks;
  callbacks.OnAdLoadedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnInterstitialLoadedEvent" + info.ToString());
    // A successful load ends the back-off, so the next failure starts again at the shortest wait.
    m.retryAttempt = 0;
  });
  callbacks.OnAdLoadFailedEvent =
      OnMain<std::string, MaxErrorInfo>([](M& m, const std::string&, const MaxErrorInfo& error) {
        Log("OnInterstitialFailedEvent" + error.Message);
        // Counted before the delay is worked out, so the first failure waits 2 seconds, not 1.
        ++m.retryAttempt;
        GA().NewAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial, m.GaSdkName(), "Interstitial",
                        MapError(error.Code));
        m.Invoke("LoadInterstitial", RetryDelay(m.retryAttempt), [&m] { m.LoadInterstitial(); });
      });
  callbacks.OnAdDisplayedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnInterstitialDisplayedEvent" + info.ToString());
    // Paired with ResetTime in OnAdHiddenEvent. In between, the loop timer and the forced
    // countdown should not advance, as both add up Time::deltaTime.
    m.StopTime();
    GA().NewAdEvent(Engine::GAAdAction::Show, Engine::GAAdType::Interstitial, m.GaSdkName(), "Interstitial");
    m.TrackShown(m.interstitialShownToken, "Interstitial", "null");
  });
  callbacks.OnAdClickedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnInterstitialClickedEvent" + info.ToString());
    GA().NewAdEvent(Engine::GAAdAction::Clicked, Engine::GAAdType::Interstitial, m.GaSdkName(), "Interstitial");
  });
  callbacks.OnAdDisplayFailedEvent = OnMain<std::string, MaxErrorInfo, MaxAdInfo>(
      [](M& m, const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
        Log(std::string("InterstitialFailedToDisplayEvent") + Engine::ToString(error.Code));
        GA().NewAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial, m.GaSdkName(), "Interstitial",
                        MapError(error.Code));
        // Game time is stopped only by the displayed event, so a failed display has nothing to
        // resume and just needs a new ad.
        m.LoadInterstitial();
      });
  callbacks.OnAdHiddenEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnInterstitialDismissedEvent" + info.ToString());
    m.ResetTime();
    m.LoadInterstitial();
    // Called last, when the game clock has been reset and the next load requested, so the listener
    // may go straight on with the game.
    if (m.onCloseInterstitial) m.onCloseInterstitial();
  });
  callbacks.OnAdRevenuePaidEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnInterstitialAdRevenuePaidEvent" + info.ToString());
    m.ReportRevenue(info, "Interstitial");
  });
  // Handlers go in before the first load, so that its result is not missed.
  Max().SetInterstitialCallbacks(std::move(callbacks));
  LoadInterstitial();
}

// ---- forced interstitials ----

void MAXAdsManager::ShowForceInterstitial() {
  // One countdown at a time; a second call changes nothing. The resetforce flag records that
  // forced ads are wanted, which is what lets PlayerRewardAds begin a new countdown after stopping
  // the current one.
  if (crunning) return;
  resetforce = true;
  forceInter = StartCoroutine(ForceRoutine());
}

void MAXAdsManager::StopForceInterstitial() {
  StopCoroutine(forceInter);
  // The stopped coroutine never reaches its own reset of crunning. Left true, it would make
  // ShowForceInterstitial refuse every later call.
  crunning = false;
  resetforce = false;
  ShowCountDown(false);
}

void MAXAdsManager::ShowCountDown(bool shown) {
  if (countDown) countDown->SetActive(shown);
}

// Draws the last five seconds on the overlay: the image in its first child, the number in the
// second child of its second child. With 1.2 seconds left the fill is 1 - 1.2 / 5 = 0.76 and the
// text reads 2. Missing parts are skipped.
void MAXAdsManager::SetCountDown(float left) {
  if (!countDown) return;
  Engine::Transform* overlay = countDown->transform();
  if (overlay->childCount() > 0)
    if (auto* fill = overlay->GetChild(0)->gameObject()->GetComponent<Engine::Image>())
      fill->fillAmount = 1 - left / 5;
  if (overlay->childCount() > 1 && overlay->GetChild(1)->childCount() > 1)
    if (auto* text = overlay->GetChild(1)->GetChild(1)->gameObject()->GetComponent<Engine::Text>())
      text->text = std::to_string(static_cast<int>(std::ceil(left)));
}

// Counts game time up to FORCE_ADS, then shows an interstitial and hands over to a new countdown.
// With FORCE_ADS at 60, the overlay appears once t passes 55 and the ad is requested once it
// passes 59.9.
Engine::Routine MAXAdsManager::ForceRoutine() {
  LoggerW::Instance().Log("Force Start");
  LoggerW::Instance().Log(fmt::format("{}", FORCE_ADS));
  crunning = true;
  float t = 0;
  bool overlayShown = false;
  while (t < FORCE_ADS) {
    co_await Engine::NextFrame{};
    // Added after the wait and before the checks, so a long frame that jumps beyond FORCE_ADS
    // still reaches the ad branch in the same pass, before the loop condition could end the
    // routine.
    t += Engine::Time::deltaTime();
    if (DebugManager* debug = DebugManager::Report()) debug->UpdateForceTimeInterval(t);
    // The flag limits the switch-on to once per countdown, while the number and fill below are
    // updated every frame.
    if (!overlayShown && t > FORCE_ADS - 5) {
      overlayShown = true;
      ShowCountDown(true);
    }
    if (t > FORCE_ADS - 5) SetCountDown(FORCE_ADS - t);
    if (t > FORCE_ADS - 0.1f) {
      ShowCountDown(false);
      // Must be cleared before ShowForceInterstitial below, which returns at once while crunning
      // is set and would end the chain of forced ads.
      crunning = false;
      ShowInterstitial();
      // A forced ad counts as an interstitial for the normal interval too, so the two do not come
      // back to back.
      _loopInterstitialTimer = 0;
      // The next countdown starts at once (it waits while the ad has stopped game time).
      ShowForceInterstitial();
      // The new countdown runs in its own coroutine, now held in forceInter; this one must end
      // here.
      co_return;
    }
  }
}

// ---- rewarded videos ----

void MAXAdsManager::LoadRewardedAd() { Max().LoadRewardedAd(rewardedAppId); }

bool MAXAdsManager::RewardedAdsIsReady() {
  Log("Reward PlacementId:" + rewardedAppId);
  return Max().IsRewardedAdReady(rewardedAppId);
}

void MAXAdsManager::PlayerRewardAds() {
  // Stops a running countdown so that a forced ad does not come up against the video, and hides
  // the overlay, which the stopped routine can no longer do.
  if (crunning) {
    StopCoroutine(forceInter);
    crunning = false;
    ShowCountDown(false);
  }
  // The countdown starts again from zero: one that had reached 50 of 60 seconds has the full 60
  // ahead of it.
  if (resetforce) forceInter = StartCoroutine(ForceRoutine());
  bool ready = Max().IsRewardedAdReady(rewardedAppId);
  if (ready) Max().ShowRewardedAd(rewardedAppId);
  Log(fmt::format("Reward is Loaded? :{} {}", ready ? "True" : "False", RewardTypeName(rewardType)));
  Log("Show reward ads success!" + RewardTypeName(rewardType));
}

// Works like the interstitial set-up, with reloads on closing and on failure. Payment depends on
// OnAdReceivedRewardEvent alone; closing the video only resumes the game and loads the next one.
void MAXAdsManager::InitializeRewardedAds() {
  using Engine::MaxAdInfo;
  using Engine::MaxErrorInfo;
  using M = MAXAdsManager;
  Engine::MaxFullscreenCallbacks callbacks;
  callbacks.OnAdLoadedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnRewardedAdLoadedEvent" + info.ToString());
    m.retryAttempt = 0;
  });
  callbacks.OnAdLoadFailedEvent =
      OnMain<std::string, MaxErrorInfo>([](M& m, const std::string&, const MaxErrorInfo& error) {
        Log("OnRewardedAdLoadFailedEvent" + error.ToString());
        ++m.retryAttempt;
        m.Invoke("LoadRewardedAd", RetryDelay(m.retryAttempt), [&m] { m.LoadRewardedAd(); });
      });
  callbacks.OnAdDisplayedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnRewardedAdDisplayedEvent" + info.ToString());
    m.StopTime();
    // The placement name is derived from the current reward type, so the type has to be set before
    // the video is shown.
    GA().NewAdEvent(Engine::GAAdAction::Show, Engine::GAAdType::RewardedVideo, m.GaSdkName(),
                    m.GetGAPlacementByRewardType());
    m.TrackShown(m.rewardedShownToken, "Rewarded", m.GetGAPlacementByRewardType());
  });
  callbacks.OnAdDisplayFailedEvent = OnMain<std::string, MaxErrorInfo, MaxAdInfo>(
      [](M& m, const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
        Log("OnRewardedAdFailedToDisplayEvent" + error.ToString());
        GA().NewAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial, m.GaSdkName(),
                        m.GetGAPlacementByRewardType(), MapError(error.Code));
        m.LoadRewardedAd();
      });
  callbacks.OnAdClickedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnRewardedAdClickedEvent" + info.ToString());
    GA().NewAdEvent(Engine::GAAdAction::Clicked, Engine::GAAdType::RewardedVideo, m.GaSdkName(),
                    m.GetGAPlacementByRewardType());
  });
  callbacks.OnAdHiddenEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnRewardedAdHiddenEvent" + info.ToString());
    m.ResetTime();
    m.LoadRewardedAd();
  });
  callbacks.OnAdReceivedRewardEvent = OnMain<std::string, Engine::MaxReward, MaxAdInfo>(
      [](M& m, const std::string&, const Engine::MaxReward&, const MaxAdInfo& info) {
        Log("OnRewardedAdReceivedRewardEvent" + info.ToString());
        // Already on the main thread here: the payout runs in this frame's queue.
        if (rewardType != RewardType::Null && m.rewardCallback) {
          // The callback is moved out and the member cleared before it is called, so a repeated
          // reward event finds nothing to pay. The explicit null is needed because a moved-from
          // std::function is left in an unspecified state.
          RewardCallback pay = std::move(m.rewardCallback);
          m.rewardCallback = nullptr;
          pay();
        }
        rewardType = RewardType::Null;
        // Having just watched a video, the player gets a full interval before the next normal
        // interstitial.
        m._loopInterstitialTimer = 0;
      });
  callbacks.OnAdRevenuePaidEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo& info) {
    Log("OnRewardedAdRevenuePaidEvent" + info.ToString());
    m.ReportRevenue(info, "Rewarded");
  });
  Max().SetRewardedCallbacks(std::move(callbacks));
  LoadRewardedAd();
}

// Sends the same amount to Adjust twice in different forms: as an ad revenue record with network,
// unit and placement, and as an event under adRevenueToken. The event carries it both as revenue
// and as text, so 0.0123 is also sent as "0.0123".
void MAXAdsManager::ReportRevenue(const Engine::MaxAdInfo& info, const char* adType) {
  Engine::AdjustAdRevenue record("applovin_max_sdk");
  record.setRevenue(info.Revenue, "USD");
  record.setAdRevenueNetwork(info.NetworkName);
  record.setAdRevenueUnit(info.AdUnitIdentifier);
  record.setAdRevenuePlacement(info.Placement);
  Engine::AdjustSdk::Instance().trackAdRevenue(record);

  Engine::AdjustEvent event(adRevenueToken);
  event.addCallbackParameter("ad_type", adType);
  event.addCallbackParameter("ad_position", "null");
  event.addCallbackParameter("ad_revenue", fmt::format("{}", info.Revenue));
  event.setRevenue(info.Revenue, "USD");
  Engine::AdjustSdk::Instance().trackEvent(event);
}

// ---- app-open ads ----

void MAXAdsManager::InitialOpenAppAds() {
  using Engine::MaxAdInfo;
  using Engine::MaxErrorInfo;
  using M = MAXAdsManager;
  Engine::MaxFullscreenCallbacks callbacks;
  // A finished load tries to show the ad straight away; whether it may appear is decided in
  // ShowAdIfReady.
  callbacks.OnAdLoadedEvent =
      OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo&) { m.ShowAdIfReady(); });
  callbacks.OnAdLoadFailedEvent =
      OnMain<std::string, MaxErrorInfo>([](M& m, const std::string&, const MaxErrorInfo& error) {
        GA().NewAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial, m.GaSdkName(), "OpenApp",
                        MapError(error.Code));
      });
  callbacks.OnAdHiddenEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo&) {
    m.ResetTime();
    // Fetches the ad for the next return to the game. Its loaded event finds canOpenAd false, so
    // the ad stays in stock until OnApplicationPause allows it.
    Max().LoadAppOpenAd(m.openScreenAppId);
  });
  callbacks.OnAdDisplayedEvent =
      OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo&) { m.StopTime(); });
  Max().SetAppOpenCallbacks(std::move(callbacks));
  Max().LoadAppOpenAd(openScreenAppId);
}

// Uses up one chance to show an app-open ad. The chance is gone afterwards whether or not an ad
// appeared, so an ad that loads late does not break into play.
void MAXAdsManager::ShowAdIfReady() {
  Log("App Open Show");
  if (canOpenAd && !holdFullScreenAds && Max().IsAppOpenAdReady(openScreenAppId)) {
    Max().ShowAppOpenAd(openScreenAppId);
    GA().NewAdEvent(Engine::GAAdAction::Show, Engine::GAAdType::Interstitial, GaSdkName(), "OpenApp");
  }
  NotShowOpenAd();
}

void MAXAdsManager::NotShowOpenAd() {
  canOpenAd = false;
  // From now on a return from the background may show an app-open ad. This is set by the first
  // attempt, or by GameInit when the protection time ends.
  appopened = true;
}

void MAXAdsManager::OnApplicationPause(bool paused) {
  // Acts only on coming back, and not before the start-up chance has been used or withdrawn.
  if (paused || !appopened) return;
  LoggerW::Instance().Log("App Open Show1111");
  canOpenAd = true;
  ShowAdIfReady();
  LoggerW::Instance().Log(paused ? "True" : "False");
}

// ---- banner ----

void MAXAdsManager::InitializeBannerAds() {
  // Without settings the banner goes to the bottom.
  bool top = adsInfoSetting && adsInfoSetting->topBanner;
  Max().CreateBanner(bannerAppid, top ? Engine::MaxBannerPosition::TopCenter : Engine::MaxBannerPosition::BottomCenter);
  Max().SetBannerExtraParameter(bannerAppid, "adaptive_banner", "false");
  Max().SetBannerBackgroundColor(bannerAppid, Engine::Color::black());
  Max().SetBannerWidth(bannerAppid, 200);
  using Engine::MaxAdInfo;
  using Engine::MaxErrorInfo;
  using M = MAXAdsManager;
  Engine::MaxBannerCallbacks callbacks;
  callbacks.OnAdLoadedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo&) {
    GA().NewAdEvent(Engine::GAAdAction::Show, Engine::GAAdType::Banner, m.GaSdkName(), "Banner");
  });
  callbacks.OnAdLoadFailedEvent =
      OnMain<std::string, MaxErrorInfo>([](M& m, const std::string&, const MaxErrorInfo& error) {
        GA().NewAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial, m.GaSdkName(), "Banner",
                        MapError(error.Code));
        Log("Load Banner Failed! " + m.bannerAppid);
      });
  callbacks.OnAdClickedEvent = OnMain<std::string, MaxAdInfo>([](M& m, const std::string&, const MaxAdInfo&) {
    GA().NewAdEvent(Engine::GAAdAction::Clicked, Engine::GAAdType::Banner, m.GaSdkName(), "Banner");
  });
  callbacks.OnAdRevenuePaidEvent = OnMain<std::string, MaxAdInfo>([](M&, const std::string&, const MaxAdInfo&) {
    // Restarts the panel's banner clock at each paid impression; its history then shows the
    // seconds between them.
    if (DebugManager* debug = DebugManager::Report()) debug->setBannerTime();
  });
  callbacks.OnAdExpandedEvent = [](const std::string&, const MaxAdInfo&) {};
  callbacks.OnAdCollapsedEvent = [](const std::string&, const MaxAdInfo&) {};
  Max().SetBannerCallbacks(std::move(callbacks));
  // The banner is created hidden and stays so until ShowBanner is called.
  Max().HideBanner(bannerAppid);
  // Scenes loaded from now on bring the banner back five seconds later.
  seenScenes_.clear();
  // Records the scenes already open, so that WatchSceneLoads does not take them for new ones.
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i)) seenScenes_.insert(scene->name());
  bannerSetUp_ = true;
  Log("InitializeBannerAds Success!");
}

// Detects loads by comparing scene names with those of the previous frame. Going from {Boot} to
// {Boot, Level} counts as a load, while going back to {Boot} does not.
void MAXAdsManager::WatchSceneLoads() {
  std::set<std::string> now;
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i)
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i)) now.insert(scene->name());
  bool loaded = false;
  for (const std::string& name : now)
    if (!seenScenes_.count(name)) loaded = true;
  // Updated before the early return, so each new name triggers the banner once and unloaded scenes
  // are forgotten.
  seenScenes_ = std::move(now);
  if (!loaded) return;
  Engine::Ref<MAXAdsManager> self(this);
  // The wait lives on the active scene's object and is lost if that scene goes within the five
  // seconds; the scene that replaces it starts its own.
  DelayProcessor::DelayProcess(5, [self] {
    // Despite its name, noBanner is true while the banner is wanted: ShowBanner sets it and
    // HideBanner clears it. Checking it after the wait respects a HideBanner made in the meantime.
    if (!self || !self->noBanner) return;
    self->ShowBanner();
    if (DebugManager* debug = DebugManager::Report()) debug->setBannerTime();
    Log("Show Banner Success!");
  });
}

void MAXAdsManager::HideBanner() {
  // Also cancels the effect of a delayed showing that is still waiting.
  noBanner = false;
  Max().HideBanner(bannerAppid);
}

void MAXAdsManager::ShowBanner() {
  noBanner = true;
  Max().ShowBanner(bannerAppid);
}

// ---- idle check ----

void MAXAdsManager::StartTouchInterstitial() {
  _startTouchInterstitialAds = true;
  _touchInterstitialTimer = 0;
  // Copies the limit as it stands at the start; the check in ProcessTouchInterstitial reads
  // AFK_ADS itself and so follows later changes.
  TouchInterstitialCD = AFK_ADS;
}

void MAXAdsManager::ResetTouchInterstitial() { _touchInterstitialTimer = 0; }

void MAXAdsManager::ProcessTouchInterstitial() {
  _touchInterstitialTimer += Engine::Time::deltaTime();
  if (DebugManager* debug = DebugManager::Report()) debug->UpdateAFKTimeInterval(_touchInterstitialTimer);
  // Any press, hold, release or active pointer counts as activity. This is tested before the
  // limit, so a touch in the very frame the limit is passed still resets the timer.
  if (Engine::Input::GetMouseButtonDown(0) || Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonUp(0) ||
      !Engine::Input::pointers().empty())
    ResetTouchInterstitial();
  if (_touchInterstitialTimer > AFK_ADS) {
    _touchInterstitialTimer = 0;
    // Reaching the idle limit also restarts the normal interval, so the next normal interstitial
    // is a full LoopInterstitialCD away.
    _loopInterstitialTimer = 0;
    if (DebugManager* debug = DebugManager::Report()) debug->setInterTime();
  }
}

void MAXAdsManager::CheckInternetConnection(std::function<void(bool)> syncResult) {
  // No traffic leaves the game: the connection setting answers.
  Engine::Reachability::CheckConnection(syncResult);
}

}  // namespace GameCode
