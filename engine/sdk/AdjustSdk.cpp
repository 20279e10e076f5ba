/*
 * Keeps the one Adjust SDK in use and supplies the local one, which turns each event or ad-revenue
 * record into a JSON object and hands it to AnalyticsLog.
 */
#include "engine/sdk/AdjustSdk.h"

#include <nlohmann/json.hpp>

#include "engine/sdk/AnalyticsLog.h"

namespace Engine {

namespace {
// Holds a LocalAdjust from the first call on, and SetInstance swaps null for a new one, so
// Instance() can dereference it unchecked.
std::unique_ptr<AdjustSdk>& Current() {
  static std::unique_ptr<AdjustSdk> sdk = std::make_unique<LocalAdjust>();
  return sdk;
}
}  // namespace

AdjustSdk& AdjustSdk::Instance() { return *Current(); }

// The previous SDK is destroyed here, so a reference taken from Instance() earlier must not be
// used afterwards.
void AdjustSdk::SetInstance(std::unique_ptr<AdjustSdk> sdk) {
  Current() = sdk ? std::move(sdk) : std::make_unique<LocalAdjust>();
}

void LocalAdjust::trackEvent(const AdjustEvent& event) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["token"] = event.token();
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A key added twice keeps its first position but its last value: a=1, b=2, a=3 gives a=3, b=2.
  for (const auto& [key, value] : event.callbackParameters()) params[key] = value;
  fields["callbackParameters"] = params;
  // Tests whether a revenue was set, not its amount: a revenue of 0 is still written.
  if (event.revenue()) {
    fields["revenue"] = *event.revenue();
    fields["currency"] = event.currency();
  }
  if (!event.transactionId().empty()) fields["transactionId"] = event.transactionId();
  AnalyticsLog::Append(kBackend, "event", fields);
}

void LocalAdjust::trackAdRevenue(const AdjustAdRevenue& adRevenue) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["source"] = adRevenue.source();
  fields["revenue"] = adRevenue.revenue();
  fields["currency"] = adRevenue.currency();
  fields["network"] = adRevenue.network();
  fields["unit"] = adRevenue.unit();
  fields["placement"] = adRevenue.placement();
  AnalyticsLog::Append(kBackend, "ad_revenue", fields);
}

// A fixed id for the desktop stand-in: there is no advertising id off a phone.
std::string LocalAdjust::getAdid() { return "local-adid"; }

}  // namespace Engine
