#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// How the local ad network behaves: "ads_sandbox.json" in the data folder, every field
// optional (see README.md, "The local ad network"). The defaults fill every request, so
// a plain run shows ads.
struct AdsSandboxSettings {
  float initDelay = 0.2f;           // seconds (real time) until the SDK reports it is up
  float loadDelay = 0.5f;           // seconds until a load succeeds or fails
  float fillRate = 1.0f;            // share of loads that fill, 0..1
  int failLoads = 0;                // the first N loads fail ("no fill"), then fill as above
  double revenue = 0.0015;          // USD paid per impression
  float interstitialLength = 5;     // seconds before an interstitial or app-open ad may close
  float rewardedLength = 8;         // seconds a rewarded video must run to pay
  std::string network = "wifi";     // the device's connection: "wifi", "mobile" or "none"
  std::string networkName = "TumbleRoadHouseAds";  // the ad network named in ad infos
  unsigned seed = 1;                // for the fill draws, so runs repeat
};

class AdsSandbox {
 public:
  static constexpr const char* kFileName = "ads_sandbox.json";

  // The settings of the data folder of this run, read on first use (and again when the
  // data folder changes). A damaged file is logged and the defaults are used.
  static const AdsSandboxSettings& Get();
  // Tests change the settings in place; Reload reads the file again.
  static AdsSandboxSettings& Mutable();
  static void Reload();
};

}  // namespace Engine
