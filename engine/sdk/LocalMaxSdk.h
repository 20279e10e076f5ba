#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sdk/AdsSandbox.h"
#include "engine/sdk/MaxSdk.h"

namespace Engine {

class HouseAdOverlay;

// The local ad network: loads fill after a delay with the fill rate of ads_sandbox.json,
// a shown ad is the engine's own full-screen "house ad" (the template
// "Prefabs/UI/HouseAd"), and every callback arrives on a worker thread, as a real
// network's do. Due callbacks are handed to the worker after each frame's late update and
// have all been delivered before the next frame starts, so a headless run still repeats
// exactly while the callbacks race the rest of the frame as real ones would.
class LocalMaxSdk final : public MaxSdk {
 public:
  enum class Kind { AppOpen, Interstitial, Rewarded };
  static constexpr const char* kOverlayTemplate = "Prefabs/UI/HouseAd";

  LocalMaxSdk();
  ~LocalMaxSdk() override;

  // The stand-in of this run, or null when another SDK was set.
  static LocalMaxSdk* Local();

  bool IsInitialized() override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void SetOnSdkInitializedEvent(std::function<void()> handler) override;

  void SetAppOpenCallbacks(MaxFullscreenCallbacks callbacks) override;
  void LoadAppOpenAd(const std::string& unit) override;
  bool IsAppOpenAdReady(const std::string& unit) override;
  void ShowAppOpenAd(const std::string& unit) override;

  void SetInterstitialCallbacks(MaxFullscreenCallbacks callbacks) override;
  void LoadInterstitial(const std::string& unit) override;
  bool IsInterstitialReady(const std::string& unit) override;
  void ShowInterstitial(const std::string& unit) override;

  void SetRewardedCallbacks(MaxFullscreenCallbacks callbacks) override;
  void LoadRewardedAd(const std::string& unit) override;
  bool IsRewardedAdReady(const std::string& unit) override;
  void ShowRewardedAd(const std::string& unit) override;

  void SetBannerCallbacks(MaxBannerCallbacks callbacks) override;
  void CreateBanner(const std::string& unit, MaxBannerPosition position) override;
  void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& unit, Color color) override;
  void SetBannerWidth(const std::string& unit, float width) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;

  // ---- for the overlay, the runner and tests ----
  // The full-screen ad on screen, or null.
  HouseAdOverlay* showing() const;
  // Ads that reached the screen so far, of every kind.
  int shownCount() const { return shownCount_; }
  // Loads asked for so far: the unit and the real-time moment of each.
  struct LoadRequest {
    Kind kind;
    std::string unit;
    double time;
  };
  const std::vector<LoadRequest>& loadRequests() const { return loadTimes_; }
  const std::string& sdkKey() const { return sdkKey_; }
  bool bannerVisible() const { return bannerVisible_; }
  // Called by the overlay when the player closes it (watched: it ran its full length).
  void OnOverlayClosed(Kind kind, const std::string& unit, bool watched);
  void OnOverlayClicked(Kind kind, const std::string& unit);
  // Runs due callbacks on the worker (the engine's frame does this); waits for the last batch.
  void Pump(double now);
  void WaitIdle();

 private:
  struct Pending {
    double due;
    unsigned long long order;
    std::function<void()> call;
  };
  struct Unit {
    bool loading = false;
    bool ready = false;
  };

  void EnsurePump();
  void Schedule(double delay, std::function<void()> call);
  double Now() const;
  MaxFullscreenCallbacks& CallbacksOf(Kind kind);
  std::map<std::string, Unit>& UnitsOf(Kind kind);
  void Load(Kind kind, const std::string& unit);
  bool IsReady(Kind kind, const std::string& unit);
  void Show(Kind kind, const std::string& unit);
  MaxAdInfo InfoFor(Kind kind, const std::string& unit) const;
  void WorkerLoop();

  // Read on the worker: guarded by callbackMutex_.
  mutable std::mutex callbackMutex_;
  std::function<void()> onInitialized_;
  MaxFullscreenCallbacks appOpen_, interstitial_, rewarded_;
  MaxBannerCallbacks banner_;

  // Unit states: changed on the worker when a load finishes.
  std::mutex unitMutex_;

  // Main-thread state.
  std::mutex pendingMutex_;
  std::vector<Pending> pending_;
  unsigned long long order_ = 0;
  std::map<std::string, Unit> appOpenUnits_, interstitialUnits_, rewardedUnits_;
  std::atomic<bool> initialized_{false};
  std::atomic<bool> initializing_{false};
  std::string sdkKey_;
  std::mt19937 random_;
  bool seeded_ = false;
  int loadsAsked_ = 0;
  std::vector<LoadRequest> loadTimes_;
  int shownCount_ = 0;
  Ref<HouseAdOverlay> overlay_;
  std::string bannerUnit_;
  bool bannerVisible_ = false;

  // The worker.
  std::mutex workMutex_;
  std::condition_variable workCv_;
  std::deque<std::function<void()>> batch_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace Engine
