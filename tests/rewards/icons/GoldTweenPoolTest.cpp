/*
 * Tests the pooled gold icons that fly to a gold counter, in the menu and in the battle HUD. A
 * test starts a burst through the panel or directly on the pool, runs frames, and compares the
 * icons in flight and idle at moments worked out from the lengths of the tweens, at 60 frames a
 * second. The menu tests share the pool and the origin found in SetUp; both belong to the running
 * game and can be used only once the menu is up. The HUD test enters a level first and uses the
 * HUD's own pool.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "rewards/GoldTweenPool.h"
#include "screens/UIPanel_Battle.h"
#include "screens/menu/MenuFixture.h"

using namespace GameCode;

namespace {

// The menu's gold pool in the running game: bursts fly into the gold counter.
class GoldFlightTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartAtMenu();
    Frames(1);
    pool = menu()->_goldPoolController.get();
    ASSERT_NE(pool, nullptr);
    origin = menu()->Btn_StartGame()->transform();
  }
  // Icons of the pool (flying or idle) under the pool's object.
  int Icons() const { return pool->transform()->childCount() - 1; }  // minus the template
  GoldTweenPool* pool = nullptr;
  Engine::Transform* origin = nullptr;
};

struct BurstCase {
  int gold;
  int icons;
};
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.gold << " gold"; }
class GoldBurstTest : public GoldFlightTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(GoldBurstTest, FliesOneIconAGoldUpToTenAndReturnsThemAll) {
  const BurstCase c = GetParam();
  menu()->PlayGetGoldAni(origin, nullptr, c.gold);
  EXPECT_EQ(pool->InFlightCount(), c.icons);
  // The range flight takes 0.3 + 0.6 + 0.1 s, the last icon waiting 0.9 s more.
  Frames(static_cast<int>((1.0 + 0.1 * std::max(c.icons - 1, 0)) * 60) - 6);
  if (c.icons > 0) {
    EXPECT_GT(pool->InFlightCount(), 0) << "the last icon is still flying";
  }
  // For ten icons the burst lasts 1.0 + 0.9 = 1.9 s, about 114 frames: the check above comes near
  // frame 108 and the next one near 120.
  Frames(12);
  EXPECT_EQ(pool->InFlightCount(), 0);
  EXPECT_EQ(static_cast<int>(pool->IdleCount()), c.icons);
}

INSTANTIATE_TEST_SUITE_P(Bursts, GoldBurstTest,
                         ::testing::Values(BurstCase{0, 0}, BurstCase{-5, 0}, BurstCase{3, 3}, BurstCase{250, 10}),
                         [](const auto& info) {
                           // A minus sign is not allowed in a test name, so the negative case gets
                           // a word instead.
                           return info.param.gold < 0 ? std::string("Negative") : "Gold" + std::to_string(info.param.gold);
                         });

TEST_F(GoldFlightTest, IconsLandOnTheGoldCounter) {
  menu()->PlayGetGoldAni(origin, nullptr, 1);
  Engine::Transform* icon = nullptr;
  for (int i = 0; i < pool->transform()->childCount(); ++i)
    if (pool->transform()->GetChild(i)->gameObject()->activeSelf()) icon = pool->transform()->GetChild(i);
  ASSERT_NE(icon, nullptr);
  Engine::GameObject* counter = menu()->gameObject()->FindChild("left_Up/Gold/Img_Gold");
  ASSERT_NE(counter, nullptr);
  // 55 frames are about 0.92 s: just past the 0.3 + 0.6 s of pop-up and flight, and before the
  // shrink ends at 1.0 s.
  Frames(55);  // pop-up and flight, not yet the shrink
  const Engine::Vector3 at = icon->position(), target = counter->transform()->position();
  EXPECT_NEAR(at.x, target.x, 1.0f);
  EXPECT_NEAR(at.y, target.y, 1.0f);
}

TEST_F(GoldFlightTest, TwoBurstsShareThePoolAndReuseOnlyFinishedIcons) {
  menu()->PlayGetGoldAni(origin, nullptr, 6);
  // After 0.1 s no icon of the first burst has landed, so the second cannot reuse one and the pool
  // has to grow to 12.
  Frames(6);
  menu()->PlayGetGoldAni(origin, nullptr, 6);
  EXPECT_EQ(pool->InFlightCount(), 12);
  EXPECT_EQ(Icons(), 12);
  Frames(180);
  EXPECT_EQ(pool->InFlightCount(), 0);
  // A later burst takes returned icons: the pool does not grow.
  menu()->PlayGetGoldAni(origin, nullptr, 10);
  EXPECT_EQ(Icons(), 12);
}

TEST_F(GoldFlightTest, TheListFlightFromAWorldPointTakesHalfASecond) {
  Engine::GameObject* target = menu()->gameObject()->FindChild("left_Up/Gold/Img_Gold");
  ASSERT_NE(ui()->Camera(), nullptr);
  pool->PlayGetGoldTween(origin, target->transform(), ui()->Camera(), 2, GetType::List);
  EXPECT_EQ(pool->InFlightCount(), 2);
  // An icon flies for 0.5 s and the second starts 0.1 s later: at 32 frames (0.53 s) only the
  // first has landed, at 40 (0.67 s) both have.
  Frames(32);
  EXPECT_EQ(pool->InFlightCount(), 1);  // the second left 0.1 s later
  Frames(8);
  EXPECT_EQ(pool->InFlightCount(), 0);
}

}  // namespace

namespace {

class HudGoldTest : public MenuTests::MenuTest {};

TEST_F(HudGoldTest, TheHudFliesPickedUpGoldOneAfterAnotherIntoItsCounter) {
  WithLevelScenes({"Level_01"});
  StartAtMenu();
  PlayFromMenu();
  Settle();
  auto* hud = ui()->GetPanel<UIPanel_Battle>();
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Battle>());
  auto* pool = hud->GetComponentInChildren<GoldTweenPool>();
  ASSERT_NE(pool, nullptr);
  Engine::GameObject* mascot = Engine::GameObject::Create("Mascot");
  hud->PlayGetGoldAni(mascot->transform(), ui()->Camera(), 4);
  EXPECT_EQ(pool->InFlightCount(), 4);
  // One second is enough only for the list flight, where the fourth icon lands after 0.3 + 0.5 =
  // 0.8 s; the range flight would need 1.3 s.
  Frames(60);
  EXPECT_EQ(pool->InFlightCount(), 0);
}

}  // namespace
