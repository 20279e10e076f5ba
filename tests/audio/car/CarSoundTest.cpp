// The car's engine sound, crash sound, smoke and boost flames, on the test track.
#include "audio/EffectManager.h"
#include "audio/GameAudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "vehicle/PlayerCarAudioController.h"
#include "vehicle/PlayerCarEffectController.h"
#include "vehicle/TrackTest.h"

namespace {

using GameCode::PlayerCarAudioController;
using GameCode::PlayerCarEffectController;

// Checks the car's sound and effects by stepping the track and reading component state, not by
// capturing audio or pixels. The accessors reach the controllers through the car on each call, so
// they need StartTrack first. Tests then press the accelerator, deal damage, change the game state
// or call an effect directly, and mostly step some frames for the controllers to react. Pooled
// effects are found by searching the runtime's objects, and their return is confirmed through the
// manager's idle count.
class CarSoundTest : public TestSupport::TrackTest {
 protected:
  PlayerCarAudioController& Sound() { return *Car()->GetComponentInChildren<PlayerCarAudioController>(); }
  PlayerCarEffectController& Effects() { return *Car()->EffectControler(); }
  Engine::AudioSource& Engine() { return *Sound().source(); }
  bool SmokeShown() { return Effects()._effect_SmokeWhite->gameObject()->activeSelf(); }
  // Sources of the manager's pool that play `clip` now.
  int Playing(const Engine::AudioClip* clip) {
    int n = 0;
    // Looks through the whole runtime; an object counts at most once, since one source is fetched
    // from each.
    for (auto& o : Engine::Runtime::Get().objects())
      if (auto* s = o->GetComponent<Engine::AudioSource>(); s && s->isPlaying() && s->clip.get() == clip) ++n;
    return n;
  }
};

TEST_F(CarSoundTest, EngineRevsWithTheAcceleratorAndFallsBackToIdle) {
  StartTrack();
  ASSERT_NE(Sound().source(), nullptr);
  EXPECT_TRUE(Engine().isPlaying());
  EXPECT_TRUE(Engine().loop);
  EXPECT_FLOAT_EQ(Engine().volume, 0.2f);
  const float idlePitch = Engine().pitch;

  Accelerator(true);
  Frames(30);
  const float force = Car()->CurDrivingForce() / Info().MaxForwardDrivingForce();
  // Well above the idle volume of 0.2, so the next check cannot pass on a sound that never left
  // idle. At half the maximum force, for example, the volume should be 0.5 within 0.02.
  ASSERT_GT(force, 0.3f);
  EXPECT_NEAR(Engine().volume, std::min(1.0f, force), 0.02f);
  EXPECT_GT(Engine().pitch, idlePitch + 0.2f);

  // Released: idle at once, though the force still coasts down.
  Accelerator(false);
  Frames(2);
  // The force is still positive here, which shows that the return to idle follows the pedal and
  // not the force.
  EXPECT_GT(Car()->CurDrivingForce(), 0.0f);
  EXPECT_FLOAT_EQ(Engine().volume, 0.2f);
  EXPECT_FLOAT_EQ(Engine().pitch, idlePitch);
}

TEST_F(CarSoundTest, OnlyARealLossPlaysTheCrash) {
  StartTrack();
  // The spawn announced full HP with a loss of 0: no crash at the start of the level.
  EXPECT_EQ(Playing(Sound()._CrashClip.get()), 0);
  Harm().Hit(5, nullptr, GameCode::E_GameFailType::GameFail_Hp_Zero);
  Frames(1);
  EXPECT_EQ(Playing(Sound()._CrashClip.get()), 1);
}

TEST_F(CarSoundTest, FailureStopsTheEngineForGood) {
  StartTrack();
  // Kept from before the failure: the controller gives up its source, and Engine() would then
  // dereference null.
  Engine::AudioSource* source = &Engine();
  GameCore::Game::GameManager()->GameState = GameCode::E_GameState::GameState_Fail;
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Sound().source(), nullptr);
  // Going back to battle gives the controller five frames in which a restart would show.
  GameCore::Game::GameManager()->GameState = GameCode::E_GameState::GameState_Battle;
  Frames(5);
  EXPECT_EQ(Sound().source(), nullptr);
}

TEST_F(CarSoundTest, ABoostHidesTheSmokeAndItsEndShowsItEvenUnderAnother) {
  StartTrack();
  EXPECT_TRUE(SmokeShown());
  Effects().UpdateSupperEffect(true);
  Effects().UpdateNitcogenEffect(true);
  EXPECT_FALSE(SmokeShown());
  // One boost ends while the other stays on, and the smoke returns all the same: it does not wait
  // for the last boost to end.
  Effects().UpdateNitcogenEffect(false);
  EXPECT_TRUE(Effects()._supperEffect->activeSelf());
  EXPECT_TRUE(SmokeShown());
}

TEST_F(CarSoundTest, SmokeTrailsTheMovingCar) {
  StartTrack();
  Engine::ParticleSystem& smoke = *Effects()._effect_SmokeWhite;
  EXPECT_FLOAT_EQ(smoke.rateOverDistance, 3.0f);
  // Counted before driving, so that only new smoke matters. At 3 particles per unit of distance,
  // more than five new ones take about two units of travel.
  const int still = smoke.particleCount();
  Accelerator(true);
  Frames(90);
  EXPECT_GT(smoke.particleCount(), still + 5);
}

TEST_F(CarSoundTest, ACrashThrowsSparksAtTheHitPoint) {
  StartTrack();
  Engine::Collision2D hit;
  hit.contactCount = 1;
  hit.points[0].point = {X() + 1.0f, 1.5f};
  Harm().Hit(1, &hit, GameCode::E_GameFailType::GameFail_Hp_Zero);
  GameCode::EffectManager* fx = GameCode::EffectManager::GetInstance();
  Engine::GameObject* clash = nullptr;
  // Being active and having the controller rules out the idle template and unrelated objects of
  // the same name.
  for (auto& o : Engine::Runtime::Get().objects())
    if (o->name() == "Clash" && o->activeInHierarchy() && o->GetComponent<GameCode::EffectController>()) clash = o.get();
  ASSERT_NE(clash, nullptr);
  // Read before any frame is stepped, so Hit itself must have placed the effect.
  EXPECT_NEAR(clash->transform()->position().x, X() + 1.0f, 1e-4f);
  Frames(2);
  EXPECT_GT(clash->GetComponent<Engine::ParticleSystem>()->particleCount(), 10);
  // Timed: back in its pool after its time.
  Frames(100);
  EXPECT_FALSE(clash->activeSelf());
  EXPECT_EQ(fx->IdleCount(GameCode::EffectMode::Clash), 1u);
}

}  // namespace

#include "engine/render/Camera.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "ui/GameUIManager.h"

namespace {

TEST_F(CarSoundTest, TheSuccessScreenCelebratesInViewAndGivesTheConfettiBackOnClose) {
  StartTrack();
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  ui->OpenPanel<GameCode::UIPanel_GameSucceeded>();
  GameCode::EffectController* confetti = nullptr;
  // The confetti may start some time after the panel opens, so the search repeats, within a limit,
  // until an active one turns up.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (auto& o : Engine::Runtime::Get().objects())
          if (auto* c = o->GetComponent<GameCode::EffectController>();
              c && c->Mode() == GameCode::EffectMode::GameComplete && o->activeInHierarchy())
            confetti = c;
        return confetti != nullptr;
      },
      120));
  Frames(30);
  Engine::ParticleSystem& ps = *confetti->_particle;
  ASSERT_GT(ps.particleCount(), 20);
  // Falling from the top of what the camera sees, across its width.
  Engine::Camera* cam = Engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  int inView = 0;
  for (int i = 0; i < ps.particleCount(); ++i) {
    const Engine::Vector2 p = ps.ParticlePosition(i);
    const Engine::Vector3 v = cam->WorldToViewportPoint({p.x, p.y, 0});
    // The view spans 0 to 1 on both axes. The extra 0.1 above admits confetti just over the top
    // edge: a height of 1.05 counts, 1.2 does not.
    inView += v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1.1f;
  }
  EXPECT_GT(inView, ps.particleCount() / 2);
  ui->ClosePanel<GameCode::UIPanel_GameSucceeded>();
  // Leaves the panel time to close before the effect is expected back in its pool.
  Frames(60);
  EXPECT_FALSE(confetti->gameObject()->activeSelf());
  EXPECT_EQ(GameCode::EffectManager::GetInstance()->IdleCount(GameCode::EffectMode::GameComplete), 1u);
}

}  // namespace
