#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "monetization/BaseAdsManager.h"
#include "monetization/MonetizationTest.h"

namespace {

using GameCode::BaseAdsManager;
using GameCode::RewardType;

class BaseAdsManagerTest : public TestSupport::MonetizationTest {
 protected:
  void TearDown() override {
    Engine::Application::SetDebugBuild(
#ifdef NDEBUG
        false
#else
        true
#endif
    );
    MonetizationTest::TearDown();
  }
};

TEST_F(BaseAdsManagerTest, InstanceIsTheFirstLiveManagerAndNullWhenNoneLives) {
  EXPECT_FALSE(BaseAdsManager::INSTANCE);
  auto* first = Engine::GameObject::Create("AdsManager")->AddComponent<BaseAdsManager>();
  Frames(1);
  EXPECT_EQ(BaseAdsManager::INSTANCE.get(), first);

  // A second manager (a boot scene loaded again) removes itself.
  Engine::GameObject* second = Engine::GameObject::Create("AdsManager2");
  second->AddComponent<BaseAdsManager>();
  Engine::Ref<Engine::GameObject> secondRef(second);
  Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(BaseAdsManager::INSTANCE.get(), first);

  Engine::Destroy(first->gameObject());
  Frames(1);
  EXPECT_FALSE(BaseAdsManager::INSTANCE);
}

TEST_F(BaseAdsManagerTest, TimeAndSoundStopAndComeBack) {
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<BaseAdsManager>();
  Frames(1);
  ads->StopTime();
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(BaseAdsManager::soundPaused());
  ads->ResetTime();
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(BaseAdsManager::soundPaused());
}

TEST_F(BaseAdsManagerTest, AClosingAdGivesBackTheSpeedItFoundUnlessTheGameSetItsOwn) {
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<BaseAdsManager>();
  Frames(1);
  // Over a guide step's slow motion, left alone: the slow motion goes on.
  Engine::Time::SetTimeScale(0.3f);
  ads->StopTime();
  ads->ResetTime();
  EXPECT_EQ(Engine::Time::timeScale(), 0.3f);
  // The finish's slow motion ran out under the ad and set full speed: the ad's stale 0.3
  // would leave the result screen in slow motion.
  ads->StopTime();
  Engine::Time::SetTimeScale(1);
  ads->ResetTime();
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(BaseAdsManager::soundPaused());
}

// "IsCloseAD" is a tester's switch: a release build ignores it, so an edited store
// cannot hand out rewards without an ad.
TEST_F(BaseAdsManagerTest, IsCloseAdPaysAtOnceOnlyInDevelopmentBuilds) {
  auto* ads = Engine::GameObject::Create("AdsManager")->AddComponent<BaseAdsManager>();
  Frames(1);
  Engine::PlayerPrefs::SetInt("IsCloseAD", 1);
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "development build" : "release build");
    Engine::Application::SetDebugBuild(debug);
    BaseAdsManager::rewardType = RewardType::Null;
    int paid = 0;
    ads->ShowRewardAds(RewardType::DoubleMoney, [&] { ++paid; });
    EXPECT_EQ(paid, debug ? 1 : 0);
    EXPECT_EQ(BaseAdsManager::rewardType, debug ? RewardType::Null : RewardType::DoubleMoney);
  }
}

}  // namespace
