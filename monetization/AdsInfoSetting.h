#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace GameCode {

// The ad settings asset "Pavo/AdsSetting": unit ids, the SDK key and default timings.
class AdsInfoSetting : public Engine::DataAsset {
 public:
  std::string sdkKey;  // the mediation SDK key; kept here, never in code
  std::string bannerId;
  std::string interstitialId;
  std::string rewardId;
  std::string appOpenId;
  float interstitialAdsCd = 30;
  float forceAdsCd = 60;
  bool needAppOpenAdsProtection = false;
  float appOpenAdsProtectionCd = 5;
  bool noRewardAd = false;
  bool topBanner = false;

  void Describe(Engine::Fields& fields) override;
};

// Static holder of the settings, loaded on first access.
class PavoAdsBase {
 public:
  static constexpr const char* kSettingPath = "Pavo/AdsSetting";
  // The settings record; an empty one (code defaults) when the resource is missing.
  static AdsInfoSetting& Setting();
  // Forgets the loaded record, so the next access loads again (tests).
  static void Reset();
};

}  // namespace GameCode
