/*
 * Boots the real game over the local ad network, then checks the analytics it writes and the way
 * its data files steer the ads. The analytics tests read analytics.jsonl back as one JSON object
 * per line and pick reports by back end and event name, in the order they were written. The other
 * tests put a settings file in the data folder and look at the ad pacing, the log or the ad on
 * screen. A settings file or log capture has to be in place before the launch, because startup is
 * what they test.
 */
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AndroidBridge.h"
#include "game/GameGoldManager.h"
#include "level/LevelManager.h"
#include "monetization/ads/AdGameTest.h"

namespace {

using TestSupport::AdGameTest;

class LevelAnalyticsTest : public AdGameTest {
 protected:
  // Reads the file afresh on each call, so the result holds what has been written so far. A
  // missing file gives an empty list, not a failure, so callers check the size before they index.
  // With exceptions turned off, a broken line comes back as discarded: it fails the test and is
  // left out.
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << "does not parse: " << line;
      EXPECT_TRUE(parsed.contains("time") && parsed.contains("backend") && parsed.contains("event") &&
                  parsed.contains("fields"))
          << line;
      if (!parsed.is_discarded()) lines.push_back(parsed);
    }
    return lines;
  }
  // Takes the token from the resource path that LevelManager names, so the test holds no copy of
  // it. A missing resource or key gives an empty string.
  static std::string LevelCompleteToken() {
    const nlohmann::json* tokens = Engine::Resources::LoadJson(GameCode::LevelManager::kAdjustTokensPath);
    return tokens ? tokens->value("LevelComplete", "") : "";
  }
  // Returns only the "fields" object of each match, in file order; the tests rely on that order
  // when they index.
  std::vector<nlohmann::json> Find(const std::string& backend, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (auto& line : Lines())
      if (line["backend"] == backend && line["event"] == event) found.push_back(line["fields"]);
    return found;
  }
};

// A level started from the game, played for 42 s and won, with its gold paid out.
TEST_F(LevelAnalyticsTest, APlayedLevelReportsProgressionMoneyFlowAndTheAdjustLevelEvent) {
  Boot();
  GameCore::Game::StartLevel(1);
  // At 60 frames a second this is 42 s, the play time expected below as both the score and the
  // cost time, within 1 s.
  Frames(42 * 60);
  GameCore::Game::LevelManager()->EndLevelTimer(1, true);
  GameCore::Game::GoldManager()->AddGold(75, GameCore::AwardType::Levle);
  Frames(2);

  auto progression = Find("GameAnalytics", "progression");
  ASSERT_EQ(progression.size(), 2u);
  EXPECT_EQ(progression[0]["status"], "Start");
  EXPECT_EQ(progression[0]["progression01"], "Level1");
  EXPECT_EQ(progression[1]["status"], "Complete");
  EXPECT_EQ(progression[1]["progression02"], "Time");
  EXPECT_NEAR(progression[1]["score"].get<int>(), 42, 1);

  auto money = Find("GameAnalytics", "GA:Money_flow");
  // Gold may have been reported earlier in the run, so only the last entry is compared with the 75
  // just added.
  ASSERT_FALSE(money.empty());
  EXPECT_EQ(money.back()["moneytype"], "gold");
  EXPECT_EQ(money.back()["mchange"], 75);
  EXPECT_EQ(money.back()["addorreduce"], 1);

  // Launch events share this back end and event name, so the token singles out the level event.
  // Without the flag, a loop that matched nothing would pass.
  bool levelEvent = false;
  for (auto& event : Find("Adjust", "event")) {
    if (event["token"] != LevelCompleteToken()) continue;
    levelEvent = true;
    EXPECT_EQ(event["callbackParameters"]["level"], "1");
    EXPECT_NEAR(std::stod(event["callbackParameters"]["costtime"].get<std::string>()), 42.0, 1.0);
  }
  EXPECT_TRUE(levelEvent) << "no Adjust level-complete event";

  // The launch: the first-launch event before the every-launch one, both with the network.
  auto adjust = Find("Adjust", "event");
  ASSERT_GE(adjust.size(), 2u);
  EXPECT_EQ(adjust[0]["token"], "f1t8kz");
  EXPECT_EQ(adjust[0]["callbackParameters"]["network"], "WIFI");
  EXPECT_EQ(adjust[1]["token"], "e5l2wq");
  EXPECT_FALSE(adjust[1].contains("transactionId"));
  // The in-house SDK's start message.
  auto kyte = Find("KyteSDK", "message");
  ASSERT_FALSE(kyte.empty());
  EXPECT_EQ(kyte[0]["event"], "10001/101");
  EXPECT_EQ(kyte[0]["device_category"], "pc");
}

TEST_F(LevelAnalyticsTest, ASecondLaunchSendsOnlyTheEveryLaunchEvent) {
  Boot();
  GameApp::Stop();
  Fresh();
  // Removed after the stop, so no line of the first run is left to be counted; the rest of the
  // data folder stays for the second launch.
  std::filesystem::remove(dataDir() / "analytics.jsonl");
  Boot();
  auto adjust = Find("Adjust", "event");
  ASSERT_FALSE(adjust.empty());
  EXPECT_EQ(adjust[0]["token"], "e5l2wq");
  for (auto& event : adjust) EXPECT_NE(event["token"], "f1t8kz");
}

struct RemoteCase {
  const char* name;
  const char* file;
  float inter;
  int startLevel;
  float afk;
  float force;
  const char* log;  // a line the log must hold, or empty
};
void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfigTest : public AdGameTest, public ::testing::WithParamInterface<RemoteCase> {};

// Remote values are outside input: parsed the same on every device, values of zero or
// below ignored, a value that does not parse ends the refresh, a damaged file ignored.
TEST_P(RemoteConfigTest, ValuesChangeThePacingOnlyWhenTheyMakeSense) {
  const RemoteCase& c = GetParam();
  WriteFile("data/remote_config.json", c.file);
  TestSupport::LogCapture log;
  Engine::Debug::SetQuiet(true);
  Boot();
  EXPECT_FLOAT_EQ(GameCode::BaseAdsManager::INTER_ADS, c.inter);
  EXPECT_EQ(GameCode::BaseAdsManager::START_ADS_LV, c.startLevel);
  EXPECT_FLOAT_EQ(GameCode::BaseAdsManager::AFK_ADS, c.afk);
  EXPECT_FLOAT_EQ(GameCode::BaseAdsManager::FORCE_ADS, c.force);
  // An empty string means the case expects no particular log line.
  if (*c.log) {
    EXPECT_TRUE(log.Contains(c.log)) << "missing log line: " << c.log;
  }
  // A new pacing restarts the running timer.
  EXPECT_FLOAT_EQ(Ads()->LoopInterstitialCD, c.inter);
}

// Keys a case leaves out expect the defaults 30, 3, 20 and 60. In UnparsableStopsTheRefresh the
// start level 7 is taken, "ten" ends the refresh, and so the force time stays 60 although the file
// says 90. The damaged file lacks its closing brace, so even its readable 45 is dropped. The case
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, RemoteConfigTest,
    ::testing::Values(
        RemoteCase{"WholeNumbers", R"({"INTER_ADS": "45", "START_ADS_LV": "5", "AFK_ADS": "12", "FORCE_ADS": "90"})",
                   45, 5, 12, 90, "45_5"},
        RemoteCase{"DecimalPointWhateverTheLocale", R"({"INTER_ADS": "45.5"})", 45.5f, 3, 20, 60, ""},
        RemoteCase{"ZeroAndNegativeIgnored", R"({"INTER_ADS": "0", "FORCE_ADS": "-3"})", 30, 3, 20, 60, ""},
        RemoteCase{"UnparsableStopsTheRefresh", R"({"START_ADS_LV": "7", "AFK_ADS": "ten", "FORCE_ADS": "90"})", 30,
                   7, 20, 60, ""},
        RemoteCase{"DecimalCommaIsNotANumber", R"({"INTER_ADS": "45,5", "FORCE_ADS": "90"})", 30, 3, 20, 60, ""},
        RemoteCase{"DamagedFile", R"({"INTER_ADS": "45")", 30, 3, 20, 60,
                   "remote_config.json is damaged (not a JSON object); remote configuration is ignored"}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) { return info.param.name; });

TEST_F(LevelAnalyticsTest, ADamagedAdNetworkSettingsFileIsLoggedAndTheDefaultsShowAds) {
  // Replaces the quick network settings from SetUp with JSON cut off after the colon, so the ad at
  // the end has to come from the defaults.
  WriteFile("data/ads_sandbox.json", "{\"fillRate\": ");
  TestSupport::LogCapture log;
  Boot();
  EXPECT_TRUE(log.Contains("ads_sandbox.json is damaged (not a JSON object); the defaults are used"));
  EXPECT_EQ(Engine::AdsSandbox::Get().fillRate, 1.0f);
  Ads()->ShowInterstitialDirectly();
  EXPECT_TRUE(WaitForAd());
}

}  // namespace
