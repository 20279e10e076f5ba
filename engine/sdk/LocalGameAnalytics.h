#pragma once
#include "engine/sdk/GameAnalyticsSdk.h"

namespace Engine {

// The stand-in for GameAnalytics on machines without it: every event becomes a line of
// the analytics log with back end "GameAnalytics".
class LocalGameAnalytics final : public GameAnalyticsSdk {
 public:
  static constexpr const char* kBackend = "GameAnalytics";

  void NewDesignEvent(const std::string& eventName, const CustomFields& customFields, bool mergeFields) override;
};

}  // namespace Engine
