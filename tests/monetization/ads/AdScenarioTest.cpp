#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/GameSceneManager.h"
#include "game/GameGoldManager.h"
#include "monetization/ads/AdGameTest.h"

namespace {

using GameCode::BaseAdsManager;
using GameCode::RewardType;
using TestSupport::AdGameTest;

// Three levels of 20 s each with every request filled: the paced interstitial comes only
// once INTER_ADS (30 s) have passed, stops game time and sound while it shows and gives
// both back when the player closes it.
TEST_F(AdGameTest, ThreeLevelsShowPacedInterstitialsThatStopAndRestoreTimeAndSound) {
  Boot();
  ASSERT_EQ(BaseAdsManager::INTER_ADS, 30.0f);
  std::vector<int> adsAtLevelStart;
  for (int level = 0; level < 3; ++level) {
    GameCore::Game::StartLevel(level);
    Frames(3);
    adsAtLevelStart.push_back(Sdk().shownCount());
    if (Showing()) {
      Frames(2);  // the displayed callback comes back through the main-thread queue
      EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "level " << level;
      EXPECT_TRUE(BaseAdsManager::soundPaused()) << "level " << level;
      EXPECT_TRUE(Engine::AudioListener::pause()) << "level " << level;
      float gameTime = Engine::Time::time();
      Frames(10);
      EXPECT_EQ(Engine::Time::time(), gameTime) << "game time ran under the ad";
      WatchAndClose();
      Frames(3);
      EXPECT_FALSE(Showing());
      EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << "level " << level;
      EXPECT_FALSE(BaseAdsManager::soundPaused()) << "level " << level;
      EXPECT_FALSE(Engine::AudioListener::pause()) << "level " << level;
    }
    Frames(20 * 60);  // the level is played for 20 s
  }
  // Starts at about 1, 21 and 41 s of game time: only the third is 30 s past the first.
  EXPECT_EQ(adsAtLevelStart, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Sdk().shownCount(), 1);
  EXPECT_GE(Ads()->_loopInterstitialTimer, 19.0f);  // the clock restarted at the show
}

struct RewardCase {
  const char* name;
  bool watched;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardedDoubleTest : public AdGameTest, public ::testing::WithParamInterface<RewardCase> {};

// The success screen's double-gold video: the payout runs once, on the game's thread, and
// only when the video ran to its end.
TEST_P(RewardedDoubleTest, PaysOnceOnTheMainThreadOnlyWhenWatched) {
  Boot();
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  ASSERT_NE(gold, nullptr);
  int before = gold->Gold();
  int paid = 0;
  std::thread::id paidOn;
  Ads()->ShowRewardAds(RewardType::DoubleMoney, [&] {
    ++paid;
    paidOn = std::this_thread::get_id();
    gold->AddGold(120, GameCore::AwardType::Levle);
  });
  ASSERT_TRUE(WaitForAd());
  EXPECT_EQ(Showing()->kind(), Engine::LocalMaxSdk::Kind::Rewarded);
  Frames(2);
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
  if (GetParam().watched) {
    WatchAndClose();
  } else {
    Frames(30);
    ASSERT_TRUE(Showing());
    Showing()->skipButton()->Press();
  }
  Frames(5 * 60);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(paid, GetParam().watched ? 1 : 0);
  EXPECT_EQ(gold->Gold(), before + (GetParam().watched ? 120 : 0));
  if (GetParam().watched) {
    EXPECT_EQ(paidOn, mainThread_) << "the reward ran on the ad network's thread";
  }
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(BaseAdsManager::soundPaused());
  // A second video (the next one has loaded) pays the new request only.
  EXPECT_EQ(BaseAdsManager::rewardType, GetParam().watched ? RewardType::Null : RewardType::DoubleMoney);
}

INSTANTIATE_TEST_SUITE_P(Videos, RewardedDoubleTest,
                         ::testing::Values(RewardCase{"WatchedToTheEnd", true}, RewardCase{"SkippedEarly", false}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

// Loads that fail come back after 2, 4, 8 ... seconds, never more than 64, and a fill
// clears the count.
TEST_F(AdGameTest, FailedLoadsRetryAfterDoublingDelaysCappedAt64Seconds) {
  // The app-open load and eight interstitial loads fail; rewarded videos are off.
  WriteFile("assets/Pavo/AdsSetting.json",
            R"({"type": "GameCode.AdsInfoSetting", "fields": {"sdkKey": "k", "interstitialId": "inter",
                "appOpenId": "open", "rewardId": "reward", "noRewardAd": true, "appOpenAdsProtectionCd": 0.2}})");
  WriteFile("data/ads_sandbox.json", R"({"initDelay": 0, "loadDelay": 0, "failLoads": 9})");
  SkipFirstRun();
  Launch("", (scratch() / "assets").string());
  Frames(300 * 10, 0.1f);
  std::vector<double> times;
  for (const auto& load : Sdk().loadRequests())
    if (load.kind == Engine::LocalMaxSdk::Kind::Interstitial) times.push_back(load.time);
  ASSERT_GE(times.size(), 9u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.25) << "retry " << i + 1;
  EXPECT_EQ(times.size(), 9u) << "a filled load asks for no more";
  EXPECT_EQ(Ads()->retryAttempt, 0);
  EXPECT_TRUE(Engine::MaxSdk::Instance().IsInterstitialReady("inter"));
}

// The forced countdown: its overlay shows 5 seconds before the ad, counts down, and the
// next countdown starts as the ad shows.
TEST_F(AdGameTest, ForcedInterstitialCountsDownThenShowsAndStartsOver) {
  WriteFile("data/remote_config.json", R"({"FORCE_ADS": "20"})");
  Boot();
  ASSERT_EQ(BaseAdsManager::FORCE_ADS, 20.0f);
  ASSERT_TRUE(Ads()->countDown);
  Ads()->ShowForceInterstitial();
  Frames(static_cast<int>(14.9 * 60));
  EXPECT_FALSE(Ads()->countDown->activeSelf());
  Frames(12);
  ASSERT_TRUE(Ads()->countDown->activeSelf());
  auto* number = Ads()->countDown->transform()->GetChild(1)->GetChild(1)->gameObject()->GetComponent<Engine::Text>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text, "5");
  Frames(3 * 60);
  EXPECT_EQ(number->text, "2");
  EXPECT_FALSE(Showing());
  ASSERT_TRUE(WaitForAd(2 * 60));
  EXPECT_FALSE(Ads()->countDown->activeSelf());
  EXPECT_TRUE(Ads()->crunning) << "the next countdown did not start";
  EXPECT_EQ(Ads()->_loopInterstitialTimer, 0.0f);
  WatchAndClose();
  Frames(3);
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
