#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace Engine {

// What the mediation SDK tells about one ad.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;
  std::string ToString() const;
};

// The mediation SDK's error codes the game maps.
enum class MaxErrorCode {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
  NoActivity = -5601,
  DontKeepActivitiesEnabled = -5602,
};
const char* ToString(MaxErrorCode code);

struct MaxErrorInfo {
  MaxErrorCode Code = MaxErrorCode::Unspecified;
  std::string Message;
  std::string ToString() const;
};

struct MaxReward {
  std::string Label;
  int Amount = 0;
};

enum class MaxBannerPosition { TopCenter, BottomCenter };

// The callbacks of one full-screen unit kind (app-open, interstitial, rewarded). They are
// called on the SDK's own thread, never the game's: handlers must hand their work over.
struct MaxFullscreenCallbacks {
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdLoadedEvent;
  std::function<void(const std::string&, const MaxErrorInfo&)> OnAdLoadFailedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdDisplayedEvent;
  std::function<void(const std::string&, const MaxErrorInfo&, const MaxAdInfo&)> OnAdDisplayFailedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdClickedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdHiddenEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdRevenuePaidEvent;
  // Rewarded units only.
  std::function<void(const std::string&, const MaxReward&, const MaxAdInfo&)> OnAdReceivedRewardEvent;
};

struct MaxBannerCallbacks {
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdLoadedEvent;
  std::function<void(const std::string&, const MaxErrorInfo&)> OnAdLoadFailedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdClickedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdRevenuePaidEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdExpandedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdCollapsedEvent;
};

// The ad mediation SDK, as far as the game calls it. Calls are made on the game's
// thread; callbacks come back on the SDK's.
class MaxSdk {
 public:
  virtual ~MaxSdk() = default;

  virtual bool IsInitialized() = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetOnSdkInitializedEvent(std::function<void()> handler) = 0;

  virtual void SetAppOpenCallbacks(MaxFullscreenCallbacks callbacks) = 0;
  virtual void LoadAppOpenAd(const std::string& unit) = 0;
  virtual bool IsAppOpenAdReady(const std::string& unit) = 0;
  virtual void ShowAppOpenAd(const std::string& unit) = 0;

  virtual void SetInterstitialCallbacks(MaxFullscreenCallbacks callbacks) = 0;
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual void SetRewardedCallbacks(MaxFullscreenCallbacks callbacks) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;

  virtual void SetBannerCallbacks(MaxBannerCallbacks callbacks) = 0;
  virtual void CreateBanner(const std::string& unit, MaxBannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void SetBannerWidth(const std::string& unit, float width) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  // The SDK of this run: the local stand-in unless another was set.
  static MaxSdk& Instance();
  // Replaces the SDK; null brings back a fresh local stand-in.
  static void SetInstance(std::unique_ptr<MaxSdk> sdk);
};

}  // namespace Engine
