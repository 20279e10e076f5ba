#pragma once
#include <map>
#include <mutex>

#include "engine/sdk/GameAnalyticsSdk.h"

namespace Engine {

// The stand-in for GameAnalytics on machines without it: every event becomes a line of
// the analytics log with back end "GameAnalytics". Design events keep their own id as
// the event; the other kinds are "progression", "resource", "ad", "initialize",
// "session_start" and "session_end". Remote configuration is read from
// "remote_config.json" in the data folder (one object of key to value) when the SDK is
// initialised; a damaged file is logged and no remote values are used.
class LocalGameAnalytics final : public GameAnalyticsSdk {
 public:
  static constexpr const char* kBackend = "GameAnalytics";
  static constexpr const char* kRemoteConfigFile = "remote_config.json";

  void Initialize() override;
  void StartSession() override;
  void EndSession() override;

  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;
  void NewDesignEvent(const std::string& eventName, const CustomFields& customFields, bool mergeFields) override;

  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                           const std::string& progression02, int score) override;

  void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                        const std::string& itemType, const std::string& itemId) override;

  void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                  const std::string& adPlacement) override;
  void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                  const std::string& adPlacement, GAAdError error) override;

  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) override;
  int AddRemoteConfigsUpdatedListener(std::function<void()> listener) override;
  void RemoveRemoteConfigsUpdatedListener(int id) override;
  void SubscribeMaxImpressions() override;

  // Reads "remote_config.json" again and tells the listeners, as the SDK does when new
  // values arrive.
  void RefreshRemoteConfigs();

  bool initialized() const { return initialized_; }

 private:
  void LoadRemoteConfigs();

  bool initialized_ = false;
  bool sessionRunning_ = false;
  bool impressionsSubscribed_ = false;
  std::mutex remoteMutex_;
  std::map<std::string, std::string> remote_;
  std::map<int, std::function<void()>> listeners_;
  int nextListener_ = 1;
};

}  // namespace Engine
