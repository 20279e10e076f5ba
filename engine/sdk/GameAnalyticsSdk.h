#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// The GameAnalytics SDK, as far as the game calls it.
class GameAnalyticsSdk {
 public:
  // An object of field name to value, in the order given.
  using CustomFields = nlohmann::ordered_json;

  virtual ~GameAnalyticsSdk() = default;

  // A design event with custom fields; with mergeFields false they are not merged into
  // the SDK's global custom fields.
  virtual void NewDesignEvent(const std::string& eventName, const CustomFields& customFields, bool mergeFields) = 0;

  // The SDK of this run: the local stand-in unless another was set.
  static GameAnalyticsSdk& Instance();
  // Replaces the SDK (tests script their own); null brings back the local stand-in.
  static void SetInstance(std::unique_ptr<GameAnalyticsSdk> sdk);
};

}  // namespace Engine
