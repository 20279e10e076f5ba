// Films: a kept run played again goes the same way second by second, whoever's profile it
// plays on, and a run played twice in one process is the same run both times.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AdRunner.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/TrackRun.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderer.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "monetization/ThreadedCallbackManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "screens/UIPanel_Battle.h"
#include "tutorial/BaseGuid.h"
#include "tutorial/GuidanceManager.h"
#include "ui/SelfUIButton.h"
#include "game/Game.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"
#include "game/ReplayMode.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "ui/GameUIManager.h"
#include "support/GameHarness.h"
#include "support/ParamNames.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGuidesDone =
    R"({"IsShowMainGuid": false, "IsShowHpGuid": false, "IsShowMascotGuid": false,)"
    R"( "IsShowAcceleratorGuid": false, "IsShowBrakeGuid": false, "IsShowUpGradeGuid": false,)"
    R"( "IsShowFlipForwardGuid": false, "IsShowFlipBackGuid": false, "IsShowMainMenuGuid": false})";

// What else a run plays with, besides its level, film and profile.
struct Extras {
  // The window's size in pixels; zero: no window (the runner's 1280 x 720).
  int width = 0, height = 0;
  // A full-screen ad asked for once the ad network is up, closed as the runner closes it.
  const char* ad = nullptr;
  // Around each frame's tick, numbered from 1.
  std::function<void(int)> beforeFrame, afterFrame;
};

class ReplayFilmTest : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    GameCode::ReplayMode::End();
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  struct Played {
    nlohmann::json outcome;
    std::optional<Replay> kept;            // what the recorder kept, when it was a run
    std::optional<ReplayCheck> filmCheck;  // how a film went, when it was one
    bool filmMatchedCar = false;
  };
  // One run as tumbleroad-run does it, stopping at the result: the bot's, or a film's.
  Played Play(int level, const std::optional<Replay>& film = std::nullopt, const std::string& userDat = "",
              const Extras& extras = {}) {
    Engine::NullRenderer screen(extras.width, extras.height);
    if (extras.width > 0) Engine::Runtime::Get().SetRenderer(&screen);
    fs::remove_all(dataDir());
    if (!userDat.empty()) WriteFile("data/user.dat", userDat);
    if (extras.ad) {
      // A fresh ad network, as a launch of the game has: one a run before in this process
      // set up would answer that run's ad manager.
      Engine::MaxSdk::SetInstance(nullptr);
      GameCode::ThreadedCallbackManager::Clear();
    }
    TrackRun::Options options;
    options.level = level;
    options.bot = !film;
    TrackRun::StartChosenLevel(options);
    std::optional<ReplayPlayer> player;
    if (film) {
      player.emplace(*film);
      player->Begin();
    }
    Launch();
    std::string error;
    TrackRun run;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    ReplayRecorder recorder;
    recorder.keep = false;
    AdRunner ads;
    if (extras.ad) ads.Request(extras.ad);
    for (int frame = 1; frame <= 7200 && !run.LevelOver(); ++frame) {
      run.BeforeFrame(frame);
      if (player) player->BeforeFrame();
      ads.BeforeFrame();
      if (extras.beforeFrame) extras.beforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      recorder.AfterFrame();
      if (player) player->AfterFrame();
      if (extras.afterFrame) extras.afterFrame(frame);
    }
    Played played;
    played.outcome = run.Outcome();
    played.kept = recorder.LastRun();
    if (player) {
      played.filmMatchedCar = player->SameCar(played.outcome);
      played.filmCheck = player->check();
      player->End();
    }
    GameApp::Stop();
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    return played;
  }
};

// What the profile holds when the film plays, which must not change it.
struct ProfileCase {
  const char* name;
  const char* userDat;  // empty: a first launch
};

class FilmOnAnyProfileTest : public ReplayFilmTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(FilmOnAnyProfileTest, AFirstRunWithItsGuidesReplaysEverySecond) {
  // Recorded on a first launch: the guide steps show, slow the game and take taps.
  Played recorded = Play(3);
  ASSERT_EQ(recorded.outcome["result"], "success") << recorded.outcome.dump();
  ASSERT_TRUE(recorded.kept);
  const Replay& kept = *recorded.kept;
  EXPECT_FALSE(kept.guides.empty());
  EXPECT_FALSE(kept.taps.empty());
  ASSERT_GT(kept.hashes.size(), 5u);

  Played film = Play(kept.number, kept, GetParam().userDat);
  ASSERT_TRUE(film.filmCheck);
  EXPECT_TRUE(film.filmCheck->Matched()) << "first mismatch at second " << film.filmCheck->FirstMismatch().value_or(0);
  EXPECT_EQ(film.filmCheck->hashes(), kept.hashes);
  // The recorded car with its part levels, whichever car the profile has chosen.
  EXPECT_EQ(film.outcome["car"], kept.car);
  EXPECT_TRUE(film.filmMatchedCar);
  EXPECT_EQ(film.outcome["result"], "success");
  // Nothing of the film is the player's: no gold, and no save written.
  EXPECT_EQ(film.outcome["gold"], 0);
  if (std::string(GetParam().userDat).empty()) {
    EXPECT_FALSE(fs::exists(dataDir() / "user.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, FilmOnAnyProfileTest,
    ::testing::Values(ProfileCase{"FirstLaunch", ""},
                      ProfileCase{"GuidesDone", kGuidesDone},
                      // Another car chosen, and the guides done.
                      ProfileCase{"AnotherCarChosen",
                                  R"({"CurSelectPlayerCarID": 1, "IsShowMainGuid": false, "IsShowHpGuid": false,)"
                                  R"( "IsShowMascotGuid": false, "IsShowAcceleratorGuid": false, "IsShowBrakeGuid": false,)"
                                  R"( "IsShowFlipForwardGuid": false, "IsShowFlipBackGuid": false})"}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST_F(ReplayFilmTest, TheTutorialRoadsFirstRunWithBothFlipStepsReplaysEverySecond) {
  // The back flip's step may come only in a later jump than the forward flip's, once that
  // step's panel has gone: in the film as in the run.
  Played recorded = Play(1);
  ASSERT_EQ(recorded.outcome["result"], "success") << recorded.outcome.dump();
  ASSERT_TRUE(recorded.kept);
  const nlohmann::json guides = recorded.outcome["guides"];
  ASSERT_NE(std::find(guides.begin(), guides.end(), "FlipForward"), guides.end()) << guides.dump();
  ASSERT_NE(std::find(guides.begin(), guides.end(), "FlipBack"), guides.end()) << guides.dump();
  Played film = Play(1, *recorded.kept);
  ASSERT_TRUE(film.filmCheck);
  EXPECT_TRUE(film.filmCheck->Matched()) << "first mismatch at second " << film.filmCheck->FirstMismatch().value_or(0);
  EXPECT_EQ(film.filmCheck->hashes(), recorded.kept->hashes);
  EXPECT_EQ(film.outcome["guides"], guides);
}

// A run kept in a window of one shape, filmed in a window of another.
struct ShapeCase {
  const char* name;
  int keptWidth, keptHeight, filmWidth, filmHeight;
};

class FilmAtAnyWindowShapeTest : public ReplayFilmTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FilmAtAnyWindowShapeTest, ABossLevelPlaysTheSameRunEverySecond) {
  // The boss drops its rocks over the view ahead and jumps back in from its left edge: a
  // window of another shape must not move either.
  const ShapeCase& shape = GetParam();
  Extras kept, filmed;
  kept.width = shape.keptWidth;
  kept.height = shape.keptHeight;
  filmed.width = shape.filmWidth;
  filmed.height = shape.filmHeight;
  Played recorded = Play(10, std::nullopt, kGuidesDone, kept);
  ASSERT_TRUE(recorded.kept);
  ASSERT_GT(recorded.kept->hashes.size(), 15u) << recorded.outcome.dump();
  Played film = Play(10, *recorded.kept, kGuidesDone, filmed);
  ASSERT_TRUE(film.filmCheck);
  EXPECT_TRUE(film.filmCheck->Matched()) << "first mismatch at second " << film.filmCheck->FirstMismatch().value_or(0);
  EXPECT_EQ(film.filmCheck->hashes(), recorded.kept->hashes);
  EXPECT_EQ(film.outcome["hp"], recorded.outcome["hp"]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FilmAtAnyWindowShapeTest,
                         ::testing::Values(ShapeCase{"KeptAt16By9FilmedAt4By3", 1280, 720, 1024, 768},
                                           ShapeCase{"KeptAt4By3FilmedAt16By9", 1024, 768, 1280, 720},
                                           ShapeCase{"KeptWideFilmedTall", 1920, 1080, 720, 1280}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

class AdDuringAGuideStepTest : public ReplayFilmTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AdDuringAGuideStepTest, TheAdHoldsTheGameUntilItClosesAndTheFilmHoldsWhereItDid) {
  // A first launch: the ad network comes up while the first guide step slows the game and
  // waits for its tap, which the bot gives while the ad covers the game.
  bool adOverStep = false, held = false;
  int adFrames = 0, movedUnderAd = 0;
  bool adBefore = false;
  float xBefore = 0;
  auto carX = [] {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    GameCode::PlayerCarController* car = level ? level->PlayerCar() : nullptr;
    return car ? std::optional<float>(car->transform()->position().x) : std::nullopt;
  };
  auto adShowing = [] {
    Engine::LocalMaxSdk* sdk = Engine::LocalMaxSdk::Local();
    return sdk && sdk->showing();
  };
  Extras extras;
  extras.ad = GetParam();
  extras.beforeFrame = [&](int) {
    adBefore = adShowing();
    xBefore = carX().value_or(0);
  };
  extras.afterFrame = [&](int) {
    if (!adBefore || !adShowing() || !carX()) {
      held = false;
      return;
    }
    ++adFrames;
    GameCode::GuidanceManager* guidance = GameCore::Game::GuidanceManager();
    GameCode::BaseGuid* step = guidance ? guidance->CurrentGuid() : nullptr;
    adOverStep = adOverStep || (step && step->TapPoint());
    // Once the ad holds the game (its shown callback comes a frame after the picture), the
    // car stands where it was until the ad closes.
    if (held && *carX() != xBefore) ++movedUnderAd;
    held = held || Engine::Time::deltaTime() <= 0;
  };
  Played recorded = Play(2, std::nullopt, "", extras);
  ASSERT_EQ(recorded.outcome["result"], "success") << recorded.outcome.dump();
  ASSERT_TRUE(recorded.kept);
  ASSERT_GT(adFrames, 0) << "no ad showed";
  ASSERT_TRUE(adOverStep) << "the ad never covered a guide step waiting for its tap";
  EXPECT_EQ(movedUnderAd, 0) << "of " << adFrames << " frames under the ad";
  // The frames the ad held are held in the recording: nearly all it covered.
  EXPECT_GE(static_cast<int>(recorded.kept->holds.size()), adFrames - 2);

  Played film = Play(2, *recorded.kept);
  ASSERT_TRUE(film.filmCheck);
  EXPECT_TRUE(film.filmCheck->Matched()) << "first mismatch at second " << film.filmCheck->FirstMismatch().value_or(0);
  EXPECT_EQ(film.filmCheck->hashes(), recorded.kept->hashes);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdDuringAGuideStepTest, ::testing::Values("interstitial", "rewarded"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return TestSupport::CaseName(info.param); });

// The pedals' events on the game's bus, frame by frame from the car's first frame.
struct PedalEvents {
  std::map<int, std::string> log;
  std::optional<int> origin;
  GameCore::EventSystem* bus = nullptr;

  void Mark(char mark) {
    if (origin) log[Engine::Time::frameCount() - *origin] += mark;
  }
  void Down(GameCore::IBaseEventData*) { Mark('D'); }
  void Stay(GameCore::IBaseEventData*) { Mark('S'); }
  void Up(GameCore::IBaseEventData*) { Mark('U'); }
  void BrakeStay(GameCore::IBaseEventData*) { Mark('s'); }
  void BrakeUp(GameCore::IBaseEventData*) { Mark('u'); }
  void BeforeFrame() {
    GameCore::EventSystem* now = GameCore::Game::EventSystem();
    if (!now || now == bus) return;
    bus = now;
    namespace Key = GameCode::EventKey::UI;
    using GameCore::EventCallback;
    now->Register(Key::MotorTorque_OnClick_Down, EventCallback::Bind(this, &PedalEvents::Down));
    now->Register(Key::MotorTorque_OnClick_Stay, EventCallback::Bind(this, &PedalEvents::Stay));
    now->Register(Key::MotorTorque_OnClick_Up, EventCallback::Bind(this, &PedalEvents::Up));
    now->Register(Key::BrakeTorque_OnClick_Stay, EventCallback::Bind(this, &PedalEvents::BrakeStay));
    now->Register(Key::BrakeTorque_OnClick_Up, EventCallback::Bind(this, &PedalEvents::BrakeUp));
  }
  void AfterFrame() {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    if (!origin && level && level->PlayerCar()) origin = Engine::Time::frameCount();
  }
};

TEST_F(ReplayFilmTest, APedalTappedWithinOneFrameReachesTheFilmAsItReachedTheGame) {
  // Fingers and keys tap each pedal down and up inside one frame, now and then, while the
  // bot drives: no frame shows the pedal held, but its down and up reach the game.
  PedalEvents played;
  Extras extras;
  std::map<int, bool> tapped;  // frame from the car's first: the accelerator, or the brake
  extras.beforeFrame = [&](int frame) {
    played.BeforeFrame();
    if (frame % 37 != 0 || !played.origin) return;
    GameCore::GameUIManager* ui = GameCore::Game::UIManager();
    auto* hud = ui ? ui->GetPanel<GameCode::UIPanel_Battle>() : nullptr;
    if (!hud) return;
    const bool gas = (frame / 37) % 2 == 0;
    GameCore::SelfUIButton* pedal = gas ? hud->MotorButton() : hud->BrakeButton();
    if (!pedal || pedal->IsHeld()) return;
    tapped[Engine::Time::frameCount() + 1 - *played.origin] = gas;
    if ((frame / 74) % 2 == 0) {
      const Engine::Vector2 at =
          Engine::RectTransformUtility::WorldToScreenPoint(dynamic_cast<Engine::RectTransform*>(pedal->transform()));
      Engine::Input::QueuePointerDown(3, at);
      Engine::Input::QueuePointerUp(3, at);
    } else {
      const Engine::KeyCode key = gas ? Engine::KeyCode::RightArrow : Engine::KeyCode::LeftArrow;
      Engine::Input::QueueKey(key, true);
      Engine::Input::QueueKey(key, false);
    }
  };
  extras.afterFrame = [&](int) { played.AfterFrame(); };
  Played recorded = Play(2, std::nullopt, kGuidesDone, extras);
  ASSERT_TRUE(recorded.kept);
  ASSERT_GE(tapped.size(), 8u);
  // Each tap reached the game, fingers' and keys' alike: its pedal went down and up (the
  // brake tells only its up) before anything else of the frame. And each reached the
  // recording.
  std::map<int, bool> kept;
  for (const Replay::PedalTapFrame& t : recorded.kept->pedalTaps) {
    EXPECT_EQ(t.accelerator + t.brake, 1) << "frame " << t.frame;
    kept[t.frame] = t.accelerator > 0;
  }
  EXPECT_EQ(kept, tapped);
  for (const auto& [frame, gas] : tapped) {
    const std::string& marks = played.log[frame];
    EXPECT_TRUE(marks.starts_with(gas ? "DU" : "u")) << "frame " << frame << ": " << marks;
  }

  // Through the file, as a kept run comes back.
  std::string error;
  std::optional<Replay> loaded = Replay::Parse(recorded.kept->ToJson(), &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->pedalTaps, recorded.kept->pedalTaps);
  PedalEvents filmed;
  Extras filmExtras;
  filmExtras.beforeFrame = [&](int) { filmed.BeforeFrame(); };
  filmExtras.afterFrame = [&](int) { filmed.AfterFrame(); };
  Played film = Play(2, *loaded, kGuidesDone, filmExtras);
  ASSERT_TRUE(film.filmCheck);
  EXPECT_TRUE(film.filmCheck->Matched()) << "first mismatch at second " << film.filmCheck->FirstMismatch().value_or(0);
  // Frame by frame the pedals raised the same events: a tap played as a held frame would
  // add a hold ("S"), a lost tap would leave its frame empty.
  EXPECT_EQ(filmed.log, played.log);
}

TEST_F(ReplayFilmTest, TwoRunsOfTheBossLevelInOneProcessAreTheSameRun) {
  // The boss drops rocks; each rock's own randomness must come from the run, not from how
  // many objects the process made before it.
  Played first = Play(10, std::nullopt, kGuidesDone);
  Played second = Play(10, std::nullopt, kGuidesDone);
  ASSERT_TRUE(first.kept && second.kept);
  ASSERT_GT(first.kept->hashes.size(), 5u);
  EXPECT_EQ(first.kept->hashes, second.kept->hashes);
  EXPECT_EQ(first.outcome["hp"], second.outcome["hp"]);
  EXPECT_EQ(first.outcome["time"], second.outcome["time"]);
}

TEST_F(ReplayFilmTest, ARetryOfTheBossLevelInTheSameGameIsTheSameRunAsTheFirst) {
  // No fresh start in between, as in the window: the same physics world, panels and
  // counters carry on from the first run into the second.
  WriteFile("data/user.dat", kGuidesDone);
  TrackRun::Options options;
  options.level = 10;
  options.bot = true;
  TrackRun::StartChosenLevel(options);
  Launch();
  ReplayRecorder recorder;
  recorder.keep = false;
  std::vector<std::vector<std::string>> takes;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    TrackRun run;
    ASSERT_TRUE(run.Begin(options, &error)) << error;
    for (int frame = 1; frame <= 7200 && !run.LevelOver(); ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
      recorder.AfterFrame();
    }
    ASSERT_TRUE(run.LevelOver());
    ASSERT_TRUE(recorder.LastRun());
    takes.push_back(recorder.LastRun()->hashes);
    // The bot's feet off the keys; the result screen counts up a while, then the level
    // plays again as Retry plays it.
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Engine::Input::QueueKey(Engine::KeyCode::A, false);
    for (int i = 0; i < 120; ++i) {
      Engine::Tick(1.0f / 60.0f);
      recorder.AfterFrame();
    }
    GameCore::Game::UIManager()->ClosePanel<GameCode::UIPanel_GameSucceeded>();
    GameCore::Game::ReStartLevel();
    // The bot looks for the monster once: it starts on the new level, not the old one.
    Engine::Ref<GameCode::PlayerCarController> old = GameCode::LevelController::Instance()->PlayerCar();
    for (int i = 0; i < 600; ++i) {
      GameCode::LevelController* level = GameCode::LevelController::Instance();
      if (level && level->PlayerCar() && level->PlayerCar() != old.get()) break;
      Engine::Tick(1.0f / 60.0f);
      recorder.AfterFrame();
    }
  }
  ASSERT_GT(takes[0].size(), 5u);
  EXPECT_EQ(takes[0], takes[1]);
}

}  // namespace
