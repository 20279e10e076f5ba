#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class GAAdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
enum class GAAdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };
enum class GAAdError { Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6 };

const char* ToString(GAProgressionStatus status);
const char* ToString(GAResourceFlowType flow);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType type);
const char* ToString(GAAdError error);

// The GameAnalytics SDK, as far as the game calls it.
class GameAnalyticsSdk {
 public:
  // An object of field name to value, in the order given.
  using CustomFields = nlohmann::ordered_json;

  virtual ~GameAnalyticsSdk() = default;

  // The game initialises from several places; only the first call does anything.
  virtual void Initialize() = 0;
  virtual void StartSession() = 0;
  virtual void EndSession() = 0;

  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
  // A design event with custom fields; with mergeFields false they are not merged into
  // the SDK's global custom fields.
  virtual void NewDesignEvent(const std::string& eventName, const CustomFields& customFields, bool mergeFields) = 0;

  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02, int score) = 0;

  virtual void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId) = 0;

  virtual void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                          const std::string& adPlacement) = 0;
  virtual void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                          const std::string& adPlacement, GAAdError error) = 0;

  // Remote configuration: the value of the key as text, or the default when absent.
  virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) = 0;
  // Listeners of "remote configs updated"; the returned id removes one again.
  virtual int AddRemoteConfigsUpdatedListener(std::function<void()> listener) = 0;
  virtual void RemoveRemoteConfigsUpdatedListener(int id) = 0;

  // Lets the SDK listen to the ad network's impression-level revenue.
  virtual void SubscribeMaxImpressions() = 0;

  // The SDK of this run: the local stand-in unless another was set.
  static GameAnalyticsSdk& Instance();
  // Replaces the SDK (tests script their own); null brings back the local stand-in.
  static void SetInstance(std::unique_ptr<GameAnalyticsSdk> sdk);
};

}  // namespace Engine
