/*
 * Describes the ad settings asset's fields and hands out one shared record of it. Setting loads
 * the asset on first use and falls back to a record of code defaults, so callers get a reference
 * in either case. Both Setting and Reset work on the single reference kept in Loaded.
 */
#include "monetization/AdsInfoSetting.h"

#include <memory>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Debug.h"

namespace GameCode {

REGISTER_ASSET(AdsInfoSetting, "GameCode.AdsInfoSetting");

void AdsInfoSetting::Describe(Engine::Fields& fields) {
  fields("sdkKey", sdkKey)("bannerId", bannerId)("interstitialId", interstitialId)("rewardId", rewardId)(
      "appOpenId", appOpenId)("interstitialAdsCd", interstitialAdsCd)("forceAdsCd", forceAdsCd)(
      "needAppOpenAdsProtection", needAppOpenAdsProtection)("appOpenAdsProtectionCd", appOpenAdsProtectionCd)(
      "noRewardAd", noRewardAd)("topBanner", topBanner);
}

namespace {
// Held weakly: when the resource cache is emptied the next access loads again.
Engine::Ref<AdsInfoSetting>& Loaded() {
  static Engine::Ref<AdsInfoSetting> setting;
  return setting;
}
}  // namespace

AdsInfoSetting& PavoAdsBase::Setting() {
  Engine::Ref<AdsInfoSetting>& setting = Loaded();
  if (!setting) {
    try {
      setting = Engine::Resources::Load<AdsInfoSetting>(kSettingPath);
      // A missing resource is turned into an exception so that it shares the logging and fallback
      // below with a load that throws.
      if (!setting) throw std::runtime_error(std::string("resource ") + kSettingPath + " not found");
    } catch (const std::exception& e) {
      Engine::Debug::LogError(std::string("Error Pavo Setting") + e.what());
      // An empty record, so readers never meet a null setting.
      static AdsInfoSetting empty;
      // The fallback is static, so the stored reference stays set: later calls return it without
      // another load attempt or log line until Reset.
      setting = &empty;
    }
  }
  return *setting;
}

// Drops the stored reference and nothing else; pointers taken earlier from Setting still point at
// the old record.
void PavoAdsBase::Reset() { Loaded() = nullptr; }

}  // namespace GameCode
