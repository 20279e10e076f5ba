/*
 * Plays the part of an ad network: it answers load and show requests with callbacks that arrive
 * later on a worker thread. Every callback goes through Schedule() into pending_, Pump() moves the
 * due ones into batch_, and WorkerLoop() runs them while the next frame start waits in WaitIdle().
 * Load() marks a unit ready, Show() uses that up and opens a HouseAdOverlay, and the overlay
 * reports back through OnOverlayClosed() and OnOverlayClicked(). Separate mutexes guard the
 * pending calls, the batch, the unit states and the handlers, and no handler is called with one of
 * them held.
 */
#include "engine/sdk/LocalMaxSdk.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/sdk/HouseAdOverlay.h"

namespace Engine {

namespace {

std::unique_ptr<MaxSdk>& Current() {
  static std::unique_ptr<MaxSdk> sdk = std::make_unique<LocalMaxSdk>();
  return sdk;
}

// Hands the local network's due callbacks to its worker once a frame, after the late
// update, and waits at the start of the next frame until they have all been delivered.
class MaxSandboxPump final : public Subsystem {
 public:
  int Order() const override { return -1000; }
  void FrameStart() override {
    // Local() is null when another SDK has been set, and the pump then has nothing to do.
    if (LocalMaxSdk* sdk = LocalMaxSdk::Local()) sdk->WaitIdle();
  }
  void LateFrame() override {
    if (LocalMaxSdk* sdk = LocalMaxSdk::Local()) sdk->Pump(Time::unscaledTimeAsDouble());
  }
  // Lets callbacks already handed to the worker finish; calls that are still pending are not
  // started here.
  ~MaxSandboxPump() override {
    if (LocalMaxSdk* sdk = LocalMaxSdk::Local()) sdk->WaitIdle();
  }
};

const char* KindName(LocalMaxSdk::Kind kind) {
  switch (kind) {
    case LocalMaxSdk::Kind::AppOpen: return "AppOpen";
    case LocalMaxSdk::Kind::Rewarded: return "Rewarded";
    default: return "Interstitial";
  }
}

}  // namespace

std::string MaxAdInfo::ToString() const {
  return fmt::format("[AdInfo adUnitIdentifier: {}, networkName: {}, placement: {}, revenue: {}]", AdUnitIdentifier,
                     NetworkName, Placement, Revenue);
}

const char* ToString(MaxErrorCode code) {
  switch (code) {
    case MaxErrorCode::NoFill: return "NoFill";
    case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MaxErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case MaxErrorCode::NetworkError: return "NetworkError";
    case MaxErrorCode::NetworkTimeout: return "NetworkTimeout";
    case MaxErrorCode::NoNetwork: return "NoNetwork";
    case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    case MaxErrorCode::NoActivity: return "NoActivity";
    case MaxErrorCode::DontKeepActivitiesEnabled: return "DontKeepActivitiesEnabled";
    default: return "Unspecified";
  }
}

std::string MaxErrorInfo::ToString() const {
  return fmt::format("[ErrorInfo code: {}, message: {}]", static_cast<int>(Code), Message);
}

MaxSdk& MaxSdk::Instance() { return *Current(); }

// The slot already holds the new SDK while the old one is being destroyed, so a callback finishing
// at that moment sees the new one through Instance(). Must not be called from an ad callback of
// the local network: the destructor would wait for the very callback it runs in.
void MaxSdk::SetInstance(std::unique_ptr<MaxSdk> sdk) {
  // The old stand-in finishes its deliveries before it goes.
  Current() = sdk ? std::move(sdk) : std::make_unique<LocalMaxSdk>();
}

LocalMaxSdk* LocalMaxSdk::Local() { return dynamic_cast<LocalMaxSdk*>(Current().get()); }

LocalMaxSdk::LocalMaxSdk() : worker_([this] { WorkerLoop(); }) {}

// Waits for the current batch and then stops the worker. Calls still in pending_ are dropped
// without being run, so no callback touches this object after the join.
LocalMaxSdk::~LocalMaxSdk() {
  {
    std::unique_lock<std::mutex> lock(workMutex_);
    workCv_.wait(lock, [this] { return batch_.empty() && !busy_; });
    stop_ = true;
  }
  workCv_.notify_all();
  worker_.join();
}

void LocalMaxSdk::WorkerLoop() {
  std::unique_lock<std::mutex> lock(workMutex_);
  for (;;) {
    workCv_.wait(lock, [this] { return stop_ || !batch_.empty(); });
    if (batch_.empty() && stop_) return;
    // Set before the batch is emptied and the lock released. Otherwise WaitIdle() would see an
    // empty batch_ and return while the calls are still running.
    busy_ = true;
    std::deque<std::function<void()>> work;
    work.swap(batch_);
    // The calls run unlocked, so the game's thread can take workMutex_ and wait on the condition
    // meanwhile.
    lock.unlock();
    for (auto& call : work) {
      try {
        call();
      } catch (const std::exception& e) {
        // A throwing handler must not take the network thread down.
        Debug::LogError(std::string("ad callback failed: ") + e.what());
      }
    }
    lock.lock();
    busy_ = false;
    // Wakes those waiting for idleness: WaitIdle(), and through it Pump(), and the destructor.
    workCv_.notify_all();
  }
}

// Blocks until the worker has nothing queued or running. Calling it from an ad callback would
// never return, because busy_ stays set until that callback ends.
void LocalMaxSdk::WaitIdle() {
  std::unique_lock<std::mutex> lock(workMutex_);
  workCv_.wait(lock, [this] { return batch_.empty() && !busy_; });
}

// Moves every call whose time has come to the worker. At now = 10.0, calls due at 10.5, 9.8 and
// 10.0 split into 10.5, which stays, and the other two, which are delivered as 9.8 and then 10.0.
void LocalMaxSdk::Pump(double now) {
  std::vector<Pending> due;
  {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
  }
  if (due.empty()) return;
  // Calls due at the same time run in the order they were scheduled, which keeps sequences such as
  // displayed and then hidden in order.
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  // The previous batch ends before a new one is added. pendingMutex_ is already released here; if
  // it were held, a running callback that schedules something would block and this wait would not
  // end.
  WaitIdle();
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    for (auto& p : due) batch_.push_back(std::move(p.call));
  }
  workCv_.notify_all();
}

void LocalMaxSdk::EnsurePump() { Runtime::Get().GetSubsystem<MaxSandboxPump>(); }

double LocalMaxSdk::Now() const { return Time::unscaledTimeAsDouble(); }

// Queues a call for the first pump at or after its time; a negative delay counts as 0. Even a
// delay of 0 does not run the call here, so callers never get a callback from inside their own
// request.
void LocalMaxSdk::Schedule(double delay, std::function<void()> call) {
  EnsurePump();
  std::lock_guard<std::mutex> lock(pendingMutex_);
  pending_.push_back({Now() + std::max(0.0, delay), order_++, std::move(call)});
}

bool LocalMaxSdk::IsInitialized() { return initialized_; }

void LocalMaxSdk::SetSdkKey(const std::string& key) { sdkKey_ = key; }

void LocalMaxSdk::SetOnSdkInitializedEvent(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  onInitialized_ = std::move(handler);
}

// Starts once; the initializing_ flag also turns away repeated calls during the delay. The handler
// is looked up at delivery, so it may be set after this call, but one set after delivery is not
// called.
void LocalMaxSdk::InitializeSdk() {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  if (sdkKey_.empty()) Debug::LogWarning("ad SDK started without an SDK key; the local network answers anyway");
  const AdsSandboxSettings& settings = AdsSandbox::Get();
  if (!seeded_) {
    // Seeding once makes the fill results repeatable for the same seed and the same sequence of
    // loads.
    random_.seed(settings.seed);
    seeded_ = true;
  }
  Schedule(settings.initDelay, [this] {
    std::function<void()> handler;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      handler = onInitialized_;
    }
    // The flag is read on the game's thread only after the frame's deliveries are done.
    initialized_ = true;
    initializing_ = false;
    // Called after the flag is set, so IsInitialized() is already true inside the handler.
    if (handler) handler();
  });
}

// Returns a reference to shared state: hold callbackMutex_ while using it. The delivery code
// copies the handlers under the lock and calls them after releasing it, so a handler may itself
// set new callbacks.
MaxFullscreenCallbacks& LocalMaxSdk::CallbacksOf(Kind kind) {
  return kind == Kind::AppOpen ? appOpen_ : kind == Kind::Rewarded ? rewarded_ : interstitial_;
}

// Hold unitMutex_ as long as the returned map or an entry of it is in use.
std::map<std::string, LocalMaxSdk::Unit>& LocalMaxSdk::UnitsOf(Kind kind) {
  return kind == Kind::AppOpen ? appOpenUnits_ : kind == Kind::Rewarded ? rewardedUnits_ : interstitialUnits_;
}

void LocalMaxSdk::SetAppOpenCallbacks(MaxFullscreenCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  appOpen_ = std::move(callbacks);
}
void LocalMaxSdk::SetInterstitialCallbacks(MaxFullscreenCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  interstitial_ = std::move(callbacks);
}
void LocalMaxSdk::SetRewardedCallbacks(MaxFullscreenCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  rewarded_ = std::move(callbacks);
}
void LocalMaxSdk::SetBannerCallbacks(MaxBannerCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  banner_ = std::move(callbacks);
}

// The values are read when the request is made, so the callbacks that capture this info report the
// settings of that moment.
MaxAdInfo LocalMaxSdk::InfoFor(Kind kind, const std::string& unit) const {
  MaxAdInfo info;
  info.AdUnitIdentifier = unit;
  info.NetworkName = AdsSandbox::Get().networkName;
  info.Placement = KindName(kind);
  info.Revenue = AdsSandbox::Get().revenue;
  return info;
}

void LocalMaxSdk::Load(Kind kind, const std::string& unit) {
  {
    std::lock_guard<std::mutex> lock(unitMutex_);
    Unit& state = UnitsOf(kind)[unit];
    // A repeated request while loading or ready is ignored and gets no callback of its own. After
    // a failed load both flags are false, so the unit can be asked for again.
    if (state.loading || state.ready) return;
    state.loading = true;
  }
  loadTimes_.push_back({kind, unit, Now()});
  const AdsSandboxSettings& settings = AdsSandbox::Get();
  ++loadsAsked_;
  bool offline = settings.network == "none";
  // The outcome is decided now and only delivered later. The first failLoads accepted loads fail,
  // counted over all kinds and units: with 2, the third is the first that can fill. After that,
  // with a fillRate of 0.7, a draw of 0.65 fills and 0.8 does not. Offline and forced failures use
  // up no random number.
  bool filled = !offline && loadsAsked_ > settings.failLoads &&
                std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < settings.fillRate;
  MaxAdInfo info = InfoFor(kind, unit);
  Schedule(settings.loadDelay, [this, kind, unit, filled, offline, info] {
    {
      // The state changes before the handler runs, so a handler for a loaded ad sees it as ready,
      // and one for a failed load can ask again at once.
      std::lock_guard<std::mutex> lock(unitMutex_);
      Unit& state = UnitsOf(kind)[unit];
      state.loading = false;
      state.ready = filled;
    }
    MaxFullscreenCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      callbacks = CallbacksOf(kind);
    }
    if (filled) {
      if (callbacks.OnAdLoadedEvent) callbacks.OnAdLoadedEvent(unit, info);
    } else {
      MaxErrorInfo error{offline ? MaxErrorCode::NoNetwork : MaxErrorCode::NoFill,
                         offline ? "No network connection" : "No fill"};
      if (callbacks.OnAdLoadFailedEvent) callbacks.OnAdLoadFailedEvent(unit, error);
    }
  });
}

bool LocalMaxSdk::IsReady(Kind kind, const std::string& unit) {
  std::lock_guard<std::mutex> lock(unitMutex_);
  auto& units = UnitsOf(kind);
  // Uses find rather than [], so asking about an unknown unit does not create an entry.
  auto it = units.find(unit);
  return it != units.end() && it->second.ready;
}

HouseAdOverlay* LocalMaxSdk::showing() const { return overlay_.get(); }

// Either opens an overlay or schedules a display failure; the caller learns of both through
// callbacks. An ad already on screen is checked first, so that refusal leaves the requested unit
// ready.
void LocalMaxSdk::Show(Kind kind, const std::string& unit) {
  MaxAdInfo info = InfoFor(kind, unit);
  auto displayFailed = [this, kind, unit, info](MaxErrorCode code, std::string message) {
    Schedule(0, [this, kind, unit, info, code, message] {
      MaxFullscreenCallbacks callbacks;
      {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        callbacks = CallbacksOf(kind);
      }
      if (callbacks.OnAdDisplayFailedEvent) callbacks.OnAdDisplayFailedEvent(unit, MaxErrorInfo{code, message}, info);
    });
  };
  if (overlay_) return displayFailed(MaxErrorCode::FullscreenAdAlreadyShowing, "Another ad is on screen");
  if (!IsReady(kind, unit)) return displayFailed(MaxErrorCode::FullscreenAdNotReady, "No ad loaded for " + unit);
  GameObject* original = Resources::Load<GameObject>(kOverlayTemplate);
  if (!original) {
    Debug::LogError(std::string("the house ad template ") + kOverlayTemplate + " is missing");
    return displayFailed(MaxErrorCode::AdDisplayFailed, "No house ad template");
  }
  {
    std::lock_guard<std::mutex> lock(unitMutex_);
    // Cleared before the overlay is built, so a template without the overlay component still uses
    // up the ad, while a missing template does not.
    UnitsOf(kind)[unit].ready = false;  // an ad is shown once
  }
  GameObject* shown = Instantiate(*original);
  // Keeps the ad alive when the game loads another scene under it.
  DontDestroyOnLoad(shown);
  HouseAdOverlay* overlay = shown->GetComponent<HouseAdOverlay>();
  if (!overlay) {
    Destroy(shown);
    Debug::LogError(std::string("the house ad template ") + kOverlayTemplate + " has no Engine.HouseAdOverlay");
    return displayFailed(MaxErrorCode::AdDisplayFailed, "Broken house ad template");
  }
  const AdsSandboxSettings& settings = AdsSandbox::Get();
  // App-open ads use the interstitial length. The running count of shown ads picks the card, and
  // the overlay wraps it to its list.
  overlay->Setup(kind, unit, kind == Kind::Rewarded ? settings.rewardedLength : settings.interstitialLength,
                 shownCount_);
  overlay_ = overlay;
  ++shownCount_;
  Schedule(0, [this, kind, unit, info] {
    MaxFullscreenCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      callbacks = CallbacksOf(kind);
    }
    if (callbacks.OnAdDisplayedEvent) callbacks.OnAdDisplayedEvent(unit, info);
    // Networks pay per impression.
    if (callbacks.OnAdRevenuePaidEvent) callbacks.OnAdRevenuePaidEvent(unit, info);
  });
}

// Frees the screen at once, so another ad can be shown before the hidden callback arrives. The
// reward comes before the hidden event, and a skipped rewarded ad gets only the latter.
void LocalMaxSdk::OnOverlayClosed(Kind kind, const std::string& unit, bool watched) {
  overlay_ = nullptr;
  MaxAdInfo info = InfoFor(kind, unit);
  Schedule(0, [this, kind, unit, info, watched] {
    MaxFullscreenCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      callbacks = CallbacksOf(kind);
    }
    if (kind == Kind::Rewarded && watched && callbacks.OnAdReceivedRewardEvent)
      callbacks.OnAdReceivedRewardEvent(unit, MaxReward{"coins", 1}, info);
    if (callbacks.OnAdHiddenEvent) callbacks.OnAdHiddenEvent(unit, info);
  });
}

void LocalMaxSdk::OnOverlayClicked(Kind kind, const std::string& unit) {
  MaxAdInfo info = InfoFor(kind, unit);
  Schedule(0, [this, kind, unit, info] {
    MaxFullscreenCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      callbacks = CallbacksOf(kind);
    }
    if (callbacks.OnAdClickedEvent) callbacks.OnAdClickedEvent(unit, info);
  });
}

void LocalMaxSdk::LoadAppOpenAd(const std::string& unit) { Load(Kind::AppOpen, unit); }
bool LocalMaxSdk::IsAppOpenAdReady(const std::string& unit) { return IsReady(Kind::AppOpen, unit); }
void LocalMaxSdk::ShowAppOpenAd(const std::string& unit) { Show(Kind::AppOpen, unit); }
void LocalMaxSdk::LoadInterstitial(const std::string& unit) { Load(Kind::Interstitial, unit); }
bool LocalMaxSdk::IsInterstitialReady(const std::string& unit) { return IsReady(Kind::Interstitial, unit); }
void LocalMaxSdk::ShowInterstitial(const std::string& unit) { Show(Kind::Interstitial, unit); }
void LocalMaxSdk::LoadRewardedAd(const std::string& unit) { Load(Kind::Rewarded, unit); }
bool LocalMaxSdk::IsRewardedAdReady(const std::string& unit) { return IsReady(Kind::Rewarded, unit); }
void LocalMaxSdk::ShowRewardedAd(const std::string& unit) { Show(Kind::Rewarded, unit); }

// The banner is not drawn by the local network (the game draws its own backdrop); it
// loads, reports and keeps its visibility so the game's banner logic runs as it would.
void LocalMaxSdk::CreateBanner(const std::string& unit, MaxBannerPosition position) {
  bannerUnit_ = unit;
  // The kind only serves to fill in the info; its placement is replaced on the next line. Fill
  // rate and forced failures do not apply to banners: only the "none" network makes one fail.
  MaxAdInfo info = InfoFor(Kind::Interstitial, unit);
  info.Placement = "Banner";
  bool offline = AdsSandbox::Get().network == "none";
  Schedule(AdsSandbox::Get().loadDelay, [this, unit, info, offline] {
    MaxBannerCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(callbackMutex_);
      callbacks = banner_;
    }
    if (offline) {
      if (callbacks.OnAdLoadFailedEvent)
        callbacks.OnAdLoadFailedEvent(unit, MaxErrorInfo{MaxErrorCode::NoNetwork, "No network connection"});
      return;
    }
    if (callbacks.OnAdLoadedEvent) callbacks.OnAdLoadedEvent(unit, info);
    // Paid together with the load, whether or not the banner is visible.
    if (callbacks.OnAdRevenuePaidEvent) callbacks.OnAdRevenuePaidEvent(unit, info);
  });
}
void LocalMaxSdk::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}
void LocalMaxSdk::SetBannerBackgroundColor(const std::string&, Color) {}
void LocalMaxSdk::SetBannerWidth(const std::string&, float) {}
// One flag covers the banner as a whole, whichever unit is named.
void LocalMaxSdk::ShowBanner(const std::string& unit) { bannerVisible_ = true; }
void LocalMaxSdk::HideBanner(const std::string& unit) { bannerVisible_ = false; }

}  // namespace Engine
