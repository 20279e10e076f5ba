#pragma once
#include <filesystem>
#include <string>
#include <thread>

#include "engine/sdk/AdsSandbox.h"
#include "engine/sdk/AdjustSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "monetization/AdsInfoSetting.h"
#include "monetization/BaseAdsManager.h"
#include "monetization/MAXAdsManager.h"
#include "monetization/ThreadedCallbackManager.h"
#include "support/GameHarness.h"

namespace TestSupport {

// The real game from its boot scene, over fresh SDK stand-ins, with three small level
// scenes for the first three levels of the real tables and a quick local ad network.
class AdGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Fresh();
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
    std::string scenes = R"({"scenes": ["Scenes/Boot", "Scenes/Game")";
    for (const char* level : {"Level_01", "Level_02", "Level_03"}) {
      WriteFile(std::string("assets/Scenes/Levels/") + level + ".json",
                std::string(R"({"objects": [{"name": ")") + level + R"(_Root"}]})");
      scenes += std::string(R"(, "Scenes/Levels/)") + level + "\"";
    }
    WriteFile("assets/Scenes/BuildSettings.json", scenes + "]}");
    WriteFile("data/ads_sandbox.json",
              R"({"initDelay": 0.1, "loadDelay": 0.2, "interstitialLength": 1, "rewardedLength": 2})");
    mainThread_ = std::this_thread::get_id();
  }
  void TearDown() override {
    GameTest::TearDown();
    Fresh();
  }
  static void Fresh() {
    Engine::MaxSdk::SetInstance(nullptr);
    Engine::GameAnalyticsSdk::SetInstance(nullptr);
    Engine::AdjustSdk::SetInstance(nullptr);
    GameCode::ThreadedCallbackManager::Clear();
    GameCode::PavoAdsBase::Reset();
    GameCode::BaseAdsManager::rewardType = GameCode::RewardType::Null;
    GameCode::BaseAdsManager::START_ADS_LV = 3;
    GameCode::BaseAdsManager::AFK_ADS = 20;
  }
  // Boots into the game and waits until the ads are loaded.
  void Boot() {
    SkipFirstRun();
    Launch("", (scratch() / "assets").string());
    for (int i = 0; i < 300 && !(GameCore::Game::IsReady() && Ads() && Ads()->RewardedAdsIsReady()); ++i) Frames(1);
    ASSERT_TRUE(GameCore::Game::IsReady());
    ASSERT_NE(Ads(), nullptr);
    ASSERT_TRUE(Ads()->RewardedAdsIsReady());
  }
  static GameCode::MAXAdsManager* Ads() {
    return dynamic_cast<GameCode::MAXAdsManager*>(GameCode::BaseAdsManager::INSTANCE.get());
  }
  static Engine::LocalMaxSdk& Sdk() { return *Engine::LocalMaxSdk::Local(); }
  static Engine::HouseAdOverlay* Showing() { return Engine::LocalMaxSdk::Local()->showing(); }
  // Ticks until an ad is on screen; false when none came.
  bool WaitForAd(int maxFrames = 120) {
    for (int i = 0; i < maxFrames && !Showing(); ++i) Frames(1);
    return Showing() != nullptr;
  }
  // Waits until the close button shows and presses it.
  void WatchAndClose() {
    for (int i = 0; i < 600 && Showing() && !Showing()->canClose(); ++i) Frames(1);
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Showing()->closeButton()->gameObject()->activeInHierarchy());
    Showing()->closeButton()->Press();
  }

  std::thread::id mainThread_;
};

}  // namespace TestSupport
