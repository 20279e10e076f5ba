// Mascots as a player meets them on the first level: a hard hit kills one, pays, lights
// its HUD icon and boosts the car; a soft one only stuns it, then it runs off and calms
// down once the car has gone by; one off screen stays silent.
#include <string>

#include "audio/GameAudioManager.h"
#include "creatures/MascotAudioController.h"
#include "creatures/MascotController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameGoldManager.h"
#include "rewards/GoldTweenPool.h"
#include "support/ParamNames.h"
#include "tests/level/LevelTest.h"

namespace {

using GameCode::MascotController;

// These must equal the text CurrentNodeDescribe returns for each state. The comparison is on whole
// strings, so a reworded state shows up as a failing test, not a build error.
constexpr const char* kIdle = "待机动画";
constexpr const char* kHit = "受击状态";
constexpr const char* kFlee = "逃跑状态";

class MascotTest : public TestSupport::LevelTest {
 protected:
  // Looks the mascot up by object name in the level's list, where an entry may be empty. Null
  // means no such mascot, so callers assert on the result before using it.
  static MascotController* Mascot(const std::string& name) {
    for (const auto& mascot : Level()->LevelAllMascotController())
      if (mascot && mascot->gameObject()->name() == name) return mascot.get();
    return nullptr;
  }
  static std::string StateOf(const MascotController& mascot) { return mascot.Machine()->CurrentNodeDescribe(); }
  static float X(const MascotController& mascot) { return mascot.transform()->position().x; }
  // Sets the car rolling to the right at `speed`, wheels and all.
  static void RollCar(float speed) {
    // The velocity goes to every body under the car, because a part left at rest would hold back
    // the others. Vertical speed is overwritten with 0 as well.
    for (Engine::Rigidbody2D* rb : Car()->gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>())
      rb->SetVelocity({speed, 0});
  }
  // Puts the car `before` units short of the mascot, on the road below it, and lets it settle.
  static void StandBefore(const MascotController& mascot, float before) {
    // The car starts slightly above the mascot's height and falls during the 40 frames. RollCar
    // has to come after this, since it overwrites whatever velocity the fall has left.
    PutCarAt(X(mascot) - before, mascot.transform()->position().y + 0.4f);
    Frames(40);
  }
  static GameCode::UIPanel_Battle* Hud() { return UI().GetPanel<GameCode::UIPanel_Battle>(); }
  // HUD mascot icons shown as collected.
  static int LitIcons() {
    Engine::GameObject* parent = Hud()->gameObject()->FindChild("MascotParent");
    int lit = 0;
    for (int i = 0; parent && i < parent->transform()->childCount(); ++i) {
      Engine::GameObject* lock = parent->transform()->GetChild(i)->gameObject()->FindChild("Lock");
      // An active child named Lock is what counts as a collected icon. A HUD without MascotParent
      // gives 0.
      if (lock && lock->activeSelf()) ++lit;
    }
    return lit;
  }
  static int FlyingGold() {
    auto* pool = Hud()->GetComponentInChildren<GameCode::GoldTweenPool>();
    // A HUD without a pool reads as zero, so callers need not check for one first.
    return pool ? pool->InFlightCount() : 0;
  }
};

TEST_F(MascotTest, EveryMascotOfTheLevelIsKnownToItAndIdles) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  ASSERT_EQ(Level()->LevelAllMascotController().size(), 3u);
  EXPECT_EQ(Level()->LevelMascotCount(), 3);
  for (const auto& mascot : Level()->LevelAllMascotController()) {
    ASSERT_TRUE(mascot);
    EXPECT_EQ(StateOf(*mascot), kIdle) << mascot->gameObject()->name();
    // Placed in the air, it hovers until something hits it.
    EXPECT_EQ(mascot->Rb()->gravityScale(), 0) << mascot->gameObject()->name();
  }
}

TEST_F(MascotTest, ADrivenCarKillsItPaysLightsAnIconAndIsBoostedForFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  MascotController* mascot = Mascot("Mascot_2");
  ASSERT_NE(mascot, nullptr);
  const int gold = mascot->_goldCount;
  const int diamonds = mascot->_diamondCount;
  // The payout is checked as a difference from this balance, so gold already owned does not
  // matter.
  const int balance = GameCore::Game::GoldManager()->Gold();
  // The Ref turns empty once the object is destroyed, while the plain pointer would dangle. Only
  // the Ref may be tested after the frames at the end.
  Engine::Ref<MascotController> ref = mascot;
  StandBefore(*mascot, 4);
  RollCar(8);
  // Four units at 8 units a second take about 30 frames, so 120 leaves room for the car to lose
  // speed on the way.
  ASSERT_TRUE(RunUntil([&] { return mascot->IsDead(); }, 120)) << "the car never killed it, hp " << mascot->_hp;

  EXPECT_EQ(Level()->LevelGatherMascotCount(), 1);
  EXPECT_EQ(Level()->LevelGatherGoldCount(), gold);
  EXPECT_EQ(Level()->LevelGatherDiamondCount(), diamonds);
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), balance + gold);
  EXPECT_EQ(LitIcons(), 1);
  EXPECT_GT(FlyingGold(), 0) << "no gold flies to the counter";
  EXPECT_TRUE(Car()->IskillMascot());
  // The object outlives its death by about a second, but with the collider off nothing can bump
  // into it any more.
  EXPECT_FALSE(mascot->Collider()->enabled());

  // A hazard that catches the dying mascot too changes nothing.
  mascot->Death();
  EXPECT_EQ(Level()->LevelGatherMascotCount(), 1);
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), balance + gold);
  EXPECT_EQ(LitIcons(), 1);

  // Just over a second. With the 240 frames further down that makes 305 since the kill, or about
  // 5.08 seconds, barely past the end of the boost.
  Frames(65);
  EXPECT_FALSE(ref) << "the mascot is gone a second after it died";
  Frames(4 * 60);
  EXPECT_FALSE(Car()->IskillMascot()) << "the boost lasts five seconds";
}

TEST_F(MascotTest, AHazardKillPaysCountsAndBoostsOnceWithoutFlyingGold) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  MascotController* mascot = Mascot("Mascot_1");
  ASSERT_NE(mascot, nullptr);
  const int balance = GameCore::Game::GoldManager()->Gold();
  mascot->Death();
  // Repeated within the same frame, while the object still exists. Were the second call to pay
  // again, the count would be 2 and the gold doubled.
  mascot->Death();
  EXPECT_EQ(Level()->LevelGatherMascotCount(), 1);
  // No frame has run since the kill, so the mascot can still be read here.
  EXPECT_EQ(GameCore::Game::GoldManager()->Gold(), balance + mascot->_goldCount);
  EXPECT_EQ(LitIcons(), 1);
  EXPECT_TRUE(Car()->IskillMascot());
  // Unlike a kill by the car, this one adds its gold to the balance without sending any across the
  // screen.
  EXPECT_EQ(FlyingGold(), 0);
}

TEST_F(MascotTest, ASlowTouchStunsItThenItRunsOffAndCalmsDownOnceTheCarIsPast) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  MascotController* mascot = Mascot("Mascot_2");
  ASSERT_NE(mascot, nullptr);
  const float full = mascot->_hp;
  StandBefore(*mascot, 2.2f);
  // Slow enough to hurt without killing: 1.5 units a second covers 3 units in 120 frames, more
  // than the 2.2 between them.
  RollCar(1.5f);
  ASSERT_TRUE(RunUntil([&] { return StateOf(*mascot) == kHit; }, 120)) << "the touch never came";
  EXPECT_LT(mascot->_hp, full);
  // Zero would be fine too, since a mascot left with exactly nothing is stunned and not dead.
  EXPECT_GE(mascot->_hp, 0);
  EXPECT_FALSE(mascot->IsDead());
  EXPECT_EQ(Level()->LevelGatherMascotCount(), 0);
  EXPECT_FALSE(Car()->IskillMascot());
  EXPECT_EQ(mascot->Rb()->gravityScale(), 1) << "once hit it comes down";

  // The stun ends some seconds after the last contact; then it runs to the right.
  const int stunned = FramesUntil([&] { return StateOf(*mascot) == kFlee; }, 8 * 60);
  ASSERT_GE(stunned, 0) << "it never ran off";
  // Only a lower bound, because further contact with the car restarts the stun and makes it
  // longer. The two frames allow for rounding.
  EXPECT_GE(stunned, static_cast<int>(mascot->Hit_DurationTime * 60) - 2);
  const float startX = X(*mascot);
  Frames(150);
  EXPECT_EQ(StateOf(*mascot), kFlee);
  EXPECT_GT(X(*mascot), startX + 1) << "it does not run away";

  const float hurt = mascot->_hp;
  // The car lands ahead of the mascot, 1.5 units beyond the distance at which it calms down, so
  // running on for two frames does not bring it back within range.
  PutCarAt(X(*mascot) + mascot->ReturnIdledistance + 1.5f, mascot->transform()->position().y + 1);
  Frames(2);
  EXPECT_EQ(StateOf(*mascot), kIdle);
  EXPECT_EQ(mascot->_hp, hurt) << "its hit points are never restored";
}

TEST_F(MascotTest, AMascotOffScreenIsSilentAndHoldsNoSourceUntilItIsSeenAgain) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  MascotController* mascot = Mascot("Mascot_3");
  ASSERT_NE(mascot, nullptr);
  GameCode::MascotAudioController* voice = mascot->AudioController();
  ASSERT_NE(voice, nullptr);
  GameCode::GameAudioManager* audio = GameCore::Game::AudioManager();
  ASSERT_FALSE(voice->IsOnScreen()) << "it should be far down the road";
  // Entering a state is what asks for a sound, so both calls would leave a source behind if the
  // screen check were skipped.
  voice->EnterIdleState();
  voice->EnterHitState();
  EXPECT_EQ(voice->Source(), nullptr);

  PutCarAt(X(*mascot) - 7, mascot->transform()->position().y + 0.4f);
  Frames(30);
  ASSERT_TRUE(voice->IsOnScreen());
  // Entered again now that it is on screen, as the earlier calls took no source.
  voice->EnterIdleState();
  // Kept apart from the voice, whose own pointer becomes null later, so the same source can still
  // be examined after it is handed back.
  Engine::Ref<Engine::AudioSource> source = voice->Source();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip.get(), voice->IdleStateClip());
  EXPECT_TRUE(source->gameObject()->activeInHierarchy());
  EXPECT_EQ(source->spatialBlend, 1);
  // Parented to the mascot's first child, so the sound moves along with it.
  EXPECT_EQ(source->transform()->parent(), mascot->transform()->GetChild(0));

  PutCarAt(X(*mascot) - 60, mascot->transform()->position().y + 2);
  Frames(30);
  ASSERT_FALSE(voice->IsOnScreen());
  voice->EnterIdleState();
  EXPECT_EQ(voice->Source(), nullptr);
  // Back in the audio manager's pool: stopped, put away, no longer on the mascot.
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->gameObject()->activeSelf());
  EXPECT_NE(source->transform()->parent(), mascot->transform()->GetChild(0));
  EXPECT_GT(audio->IdleSourceCount(), 0u);
}

// The contact rule alone, on a mascot of the default 50 HP hit by a 100 kg body.
struct EnergyCase {
  std::string name;
  float speed;
  // Whether the first contact alone kills. If not, it must leave exactly 0 hit points.
  bool diesAtOnce;
};

class MascotEnergyTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(MascotEnergyTest, EachContactCostsTheEnergyOfBothBodies) {
  Engine::GameObject* object = Engine::GameObject::Create("Mascot");
  auto* rb = object->AddComponent<Engine::Rigidbody2D>();
  // Without gravity the body stays at rest during the one frame below, as there is no ground here.
  rb->SetGravityScale(0);
  auto* mascot = object->AddComponent<MascotController>();
  auto* ram = Engine::GameObject::Create("Ram")->AddComponent<Engine::Rigidbody2D>();
  ram->SetMass(100);
  // Out of the simulation the ram still has its mass, but only the contact built by hand below can
  // reach the mascot.
  ram->SetSimulated(false);
  Frames(1);
  ASSERT_EQ(mascot->_hp, 50);

  Engine::Collision2D contact;
  contact.rigidbody = ram;
  contact.relativeVelocity = {-GetParam().speed, 0};
  mascot->OnCollisionEnter2D(contact);
  // At speed 2 the cost of 200 far exceeds the 50 hit points, so there is no second contact to
  // try.
  if (GetParam().diesAtOnce) {
    EXPECT_TRUE(mascot->IsDead());
    return;
  }
  // Left at exactly nothing, it is only stunned; the next contact kills it.
  EXPECT_EQ(mascot->_hp, 0);
  EXPECT_FALSE(mascot->IsDead());
  EXPECT_EQ(mascot->Machine()->CurrentNodeDescribe(), kHit);
  mascot->OnCollisionEnter2D(contact);
  EXPECT_TRUE(mascot->IsDead());
}

using MascotAloneTest = TestSupport::EngineTest;

TEST_F(MascotAloneTest, ASecondTouchRestartsTheStun) {
  Engine::GameObject* object = Engine::GameObject::Create("Mascot");
  // Held in place: a hit mascot falls, and here there is no ground to land on.
  object->AddComponent<Engine::Rigidbody2D>()->SetConstraints(Engine::RigidbodyConstraints2D::FreezeAll);
  Engine::Ref<MascotController> mascot = object->AddComponent<MascotController>();
  auto* pebble = Engine::GameObject::Create("Pebble")->AddComponent<Engine::Rigidbody2D>();
  pebble->SetSimulated(false);
  Frames(1);
  Engine::Collision2D touch;
  touch.rigidbody = pebble;
  touch.relativeVelocity = {-0.5f, 0};
  mascot->OnCollisionEnter2D(touch);
  // Two seconds into the first stun. If the timer still ran from the first touch, the flight would
  // come about 120 frames early, far outside the tolerance of 2.
  Frames(120);
  mascot->OnCollisionEnter2D(touch);
  // Counts frames from the second touch, looking before each step. It gives -1 if 300 frames pass
  // without flight or the mascot is destroyed meanwhile.
  const int fled = [&] {
    for (int frame = 0; frame <= 5 * 60 && mascot; ++frame, Frames(1))
      if (mascot->Machine()->CurrentNodeDescribe() == kFlee) return frame;
    return -1;
  }();
  ASSERT_TRUE(mascot);
  EXPECT_NEAR(fled, static_cast<int>(mascot->Hit_DurationTime * 60), 2) << "the stun counts from the last touch";
  // Both touches together cost less than one hit point, so the stun is never cut short by death.
  EXPECT_GT(mascot->_hp, 49);
}

// Half the mass times the speed squared: 0.5 * 100 * 2 * 2 = 200 kills outright, while 0.5 * 100 *
// 1 * 1 = 50 takes exactly the 50 hit points and leaves a stunned mascot at 0.
INSTANTIATE_TEST_SUITE_P(Cases, MascotEnergyTest,
                         ::testing::Values(EnergyCase{"200 at 2 units a second", 2, true},
                                           EnergyCase{"50 at 1 unit a second", 1, false}),
                         TestSupport::NamedBy([](const EnergyCase& c) { return c.name; }));

}  // namespace
