// Replays in the game: a finished level keeps its run, the result screen's Replay button
// plays it back as a film that takes no input and pays nothing, and a film of a changed
// level says once where it left the recording.
// The look-at pictures run by hand under Xvfb, at both window sizes:
//   SHOT_DIR=/tmp/replay-shots xvfb-run -a -s "-screen 0 1280x720x24" build/test_app_replay
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ReplayWindow.h"
#include "app/replay/ChangedLevel.h"
#include "app/TrackRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Host.h"
#include "level/LevelController.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "monetization/BaseAdsManager.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/SelfUIButton.h"
#include "ui/UIPedalInput.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReplayWindowTest : public TestSupport::GameTest {
 protected:
  void TearDown() override {
    GameCode::BaseAdsManager::holdFullScreenAds = false;
    window_.reset();
    GameCode::ReplayMode::End();
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  // A returning player drives a level with the bot in the game, as in the window, up to
  // the result screen.
  void PlayLevel(int level, const std::string& assets = "", bool noAds = false) {
    SkipFirstRun();
    TrackRun::Options options;
    options.level = level;
    options.bot = true;
    TrackRun::StartChosenLevel(options);
    Launch("", assets);
    // No ad in the way of a picture (the window's focus brings the app-open ad).
    GameCode::BaseAdsManager::holdFullScreenAds = noAds;
    window_.emplace();
    std::string error;
    TrackRun run;
    ASSERT_TRUE(run.Begin(options, &error)) << error;
    for (int frame = 1; frame <= 7200 && !run.LevelOver(); ++frame) {
      run.BeforeFrame(frame);
      Frame();
      run.AfterFrame(frame);
    }
    ASSERT_TRUE(run.LevelOver()) << run.Outcome().dump();
  }
  void Frame() {
    window_->BeforeFrame();
    Engine::Tick(1.0f / 60.0f);
    window_->AfterFrame();
  }
  static GameCore::GameUIManager& UI() { return *GameCore::Game::UIManager(); }
  static Engine::GameObject* Child(GameCore::UIBasePanel* panel, const char* path) {
    return panel ? panel->gameObject()->FindChild(path) : nullptr;
  }
  static bool Shown(Engine::GameObject* object) { return object && object->activeInHierarchy(); }

  // Shows `frames` frames in the window at each size with the replays running, saving
  // the last as SHOT_DIR/<name>_<height>.png; `reach` gets the game there first, anew
  // for each size.
  void Picture(const std::string& name, const std::function<void()>& reach, int frames = 60) {
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
      window_.reset();
      GameCode::ReplayMode::End();
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
      TrackRun::ClearChosenLevel();
      fs::remove_all(dataDir());
      reach();
      Engine::HostOptions options;
      options.width = w;
      options.height = h;
      options.frames = frames;
      options.fixedFrameSeconds = 1.0f / 60.0f;
      options.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      options.afterFrame = [this](int) {
        window_->AfterFrame();
        window_->BeforeFrame();
        return true;
      };
      Engine::Host::RunWindow(options);
    }
  }
  // A result screen opens, counts up and shows its buttons.
  void WaitForButtons(GameCode::UIPanel_GameResult* screen) {
    for (int i = 0; i < 600 && !(Shown(screen->gameObject()) && screen->IsAnimationProgress()); ++i) Frame();
    for (int i = 0; i < 900 && (screen->IsAnimationProgress() || !Shown(Child(screen, "Buttons/Btn_Replay"))); ++i) Frame();
    EXPECT_TRUE(Shown(Child(screen, "Buttons/Btn_Replay")));
  }
  // Up to the success screen's buttons, with no ad in the way of the picture.
  void ReachSuccessButtons(int level) {
    PlayLevel(level, "", true);
    auto* success = UI().GetPanel<GameCode::UIPanel_GameSucceeded>();
    WaitForButtons(success);
  }

  std::optional<ReplayWindow> window_;
};

TEST_F(ReplayWindowTest, TheResultScreensReplayButtonPlaysTheRunAsAFilmThatTakesNoInputAndPaysNothing) {
  PlayLevel(2);
  ASSERT_TRUE(window_->recorder().LastRun());
  const Replay kept = *window_->recorder().LastRun();
  ASSERT_TRUE(window_->recorder().LastFile()) << window_->recorder().LastError();
  EXPECT_TRUE(fs::exists(*window_->recorder().LastFile()));
  EXPECT_EQ(kept.result, "success");
  ASSERT_GT(kept.hashes.size(), 5u);

  // The success screen counts up, then shows its buttons, the Replay button among them.
  auto* success = UI().GetPanel<GameCode::UIPanel_GameSucceeded>();
  Engine::GameObject* replayButton = Child(success, "Buttons/Btn_Replay");
  for (int i = 0; i < 900 && !Shown(replayButton); ++i) Frame();
  ASSERT_TRUE(Shown(replayButton));
  const std::string saved = ReadAll(dataDir() / "user.dat");
  const int gold = GameCore::Game::Profile()->Gold();
  ASSERT_FALSE(saved.empty());
  const size_t keptFiles = ReplayStore(dataDir()).LoadAll().size();
  const std::string reported = ReadAll(dataDir() / "analytics.jsonl");

  ASSERT_TRUE(GameCode::ReplayMode::CanReplay());
  // The button's key, as a player presses it.
  Engine::Input::QueueKey(Engine::KeyCode::P, true);
  Frame();
  Engine::Input::QueueKey(Engine::KeyCode::P, false);
  Frame();
  ASSERT_TRUE(window_->film());
  EXPECT_FALSE(Shown(success ? success->gameObject() : nullptr));

  int filmFrames = 0, checkedPedals = 0, pressedFrames = 0;
  bool markShown = true;
  for (int i = 0; i < 7200 && window_->film(); ++i) {
    // Every device tries to drive: keys, a controller-less player mashing, a finger on
    // the brake side of the screen. None of it may reach the film.
    if (i % 20 == 0) {
      const bool down = (i / 20) % 2 == 0;
      Engine::Input::QueueKey(Engine::KeyCode::A, down);
      Engine::Input::QueueKey(Engine::KeyCode::LeftArrow, down);
      if (down)
        Engine::Input::QueuePointerDown(0, {100, 100});
      else
        Engine::Input::QueuePointerUp(0, {100, 100});
    }
    const ReplayPlayer* film = window_->film();
    Frame();
    if (!window_->film() || !film->Origin()) continue;
    ++filmFrames;
    auto* hud = UI().GetPanel<GameCode::UIPanel_Battle>();
    if (!hud || !Shown(hud->gameObject())) continue;
    markShown = markShown && Shown(Child(hud, "ReplayMark"));
    const PedalFrame recorded = kept.tape.At(Engine::Time::frameCount() - *film->Origin());
    // The pedals show pressed exactly as the tape holds them.
    EXPECT_EQ(hud->MotorButton()->IsHeld(), recorded.accelerator) << "film frame " << filmFrames;
    EXPECT_EQ(hud->BrakeButton()->IsHeld(), recorded.brake) << "film frame " << filmFrames;
    ++checkedPedals;
    pressedFrames += recorded.accelerator ? 1 : 0;
  }
  EXPECT_FALSE(window_->film()) << "the film never ended";
  EXPECT_TRUE(markShown);
  EXPECT_GT(checkedPedals, 300);
  EXPECT_GT(pressedFrames, 100);

  // Every second matched, and the film said so on the way back to the level selection.
  ASSERT_TRUE(window_->lastCheck());
  EXPECT_TRUE(window_->lastCheck()->Matched()) << "first mismatch " << window_->lastCheck()->FirstMismatch().value_or(0);
  EXPECT_EQ(window_->lastCheck()->hashes(), kept.hashes);
  EXPECT_EQ(window_->lastToast(), ReplayWindow::kOverMatched);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(Shown(UI().GetPanel<GameCode::UPanel_SelectLv>() ? UI().GetPanel<GameCode::UPanel_SelectLv>()->gameObject()
                                                                 : nullptr));
  EXPECT_FALSE(GameCode::ReplayMode::Active());
  // Nothing was paid, saved or kept for the film.
  EXPECT_EQ(GameCore::Game::Profile()->Gold(), gold);
  EXPECT_EQ(ReadAll(dataDir() / "user.dat"), saved);
  EXPECT_EQ(ReplayStore(dataDir()).LoadAll().size(), keptFiles);
  // Nor reported: no level start or end, no gold flow.
  EXPECT_EQ(ReadAll(dataDir() / "analytics.jsonl"), reported);
}

TEST_F(ReplayWindowTest, EscapeLeavesTheFilmForTheLevelSelection) {
  PlayLevel(2);
  Engine::Input::QueueKey(Engine::KeyCode::P, true);
  Frame();
  Engine::Input::QueueKey(Engine::KeyCode::P, false);
  for (int i = 0; i < 240; ++i) Frame();
  ASSERT_TRUE(window_->film());
  ASSERT_TRUE(window_->film()->Origin());
  // The HUD's exit button's key, as during play; the film stops where it is.
  Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
  Frame();
  Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
  Frame();
  EXPECT_FALSE(window_->film());
  EXPECT_EQ(window_->lastToast(), ReplayWindow::kOverLeft);
  EXPECT_FALSE(GameCode::ReplayMode::Active());
  for (int i = 0; i < 60; ++i) Frame();
  auto* levels = UI().GetPanel<GameCode::UPanel_SelectLv>();
  EXPECT_TRUE(Shown(levels ? levels->gameObject() : nullptr));
  // Back in play, the pedals answer the keys again.
  EXPECT_FALSE(GameCore::UIPedalInput::Scripted());
}

TEST_F(ReplayWindowTest, AFilmOfAChangedLevelTellsOnceWhereItLeftTheRecording) {
  PlayLevel(3);
  ASSERT_TRUE(window_->recorder().LastRun());
  const Replay kept = *window_->recorder().LastRun();
  window_.reset();
  GameApp::Stop();
  GameCore::GameTestAccess::Clear();
  TrackRun::ClearChosenLevel();

  // The same level with one ground point of its second stretch raised.
  const fs::path assets = AssetsWithOneGroundPointRaised(scratch());
  ASSERT_FALSE(assets.empty());

  // The game opens on the menu; the kept run is played from there.
  Launch("", assets.string());
  window_.emplace();
  for (int i = 0; i < 30; ++i) Frame();
  window_->PlayRun(kept);
  Frame();
  ASSERT_TRUE(window_->film());
  int told = 0;
  bool wasShown = false;
  std::string line;
  for (int i = 0; i < 7200 && window_->film(); ++i) {
    Frame();
    auto* hud = UI().GetPanel<GameCode::UIPanel_Battle>();
    const bool shown = Shown(Child(hud, "ReplayMismatch"));
    if (shown && !wasShown) {
      ++told;
      if (auto* text = Child(hud, "ReplayMismatch/Txt_ReplayMismatch")->GetComponent<Engine::Text>()) line = text->text;
    }
    wasShown = shown;
  }
  ASSERT_FALSE(window_->film());
  ASSERT_TRUE(window_->lastCheck());
  ASSERT_FALSE(window_->lastCheck()->Matched());
  const int second = *window_->lastCheck()->FirstMismatch();
  EXPECT_GT(second, 1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(line, GameCode::ReplayMode::MismatchText(second));
  EXPECT_NE(window_->lastToast().find("left the recorded road"), std::string::npos) << window_->lastToast();
}

TEST_F(ReplayWindowTest, DISABLED_LookAtTheSuccessAndFailureScreensWithTheirReplayButton) {
  Picture("replay_success", [this] { ReachSuccessButtons(2); });
  Picture("replay_fail", [this] {
    PlayLevel(2, "", true);
    // Straight to a failure: the next level's run, its car out of HP.
    GameCore::Game::UIManager()->ClosePanel<GameCode::UIPanel_GameSucceeded>();
    GameCore::Game::ReStartLevel();
    for (int i = 0; i < 120; ++i) Frame();
    auto* level = GameCode::LevelController::Instance();
    auto* harm = level && level->PlayerCar() ? level->PlayerCar()->HarmController() : nullptr;
    ASSERT_TRUE(harm);
    harm->AutoHpDeduction(harm->CurHp() + 1, GameCode::E_GameFailType::GameFail_Hp_Zero);
    WaitForButtons(UI().GetPanel<GameCode::UIPanel_GameFail>());
  });
}

TEST_F(ReplayWindowTest, DISABLED_LookAtTheEndlessResultWithItsReplayButton) {
  Picture("replay_endless", [this] {
    SkipFirstRun();
    TrackRun::Options options;
    options.endless = 1;
    options.bot = true;
    TrackRun::StartChosenLevel(options);
    Launch();
    GameCode::BaseAdsManager::holdFullScreenAds = true;
    window_.emplace();
    std::string error;
    TrackRun run;
    ASSERT_TRUE(run.Begin(options, &error)) << error;
    for (int frame = 1; frame <= 900; ++frame) {
      run.BeforeFrame(frame);
      Frame();
      run.AfterFrame(frame);
    }
    auto* level = GameCode::LevelController::Instance();
    auto* harm = level && level->PlayerCar() ? level->PlayerCar()->HarmController() : nullptr;
    ASSERT_TRUE(harm);
    harm->AutoHpDeduction(harm->CurHp() + 1, GameCode::E_GameFailType::GameFail_Hp_Zero);
    for (int frame = 901; frame <= 2000 && !run.LevelOver(); ++frame) {
      Frame();
      run.AfterFrame(frame);
    }
    WaitForButtons(UI().GetPanel<GameCode::UIPanel_EnelessSettle>());
  });
}

TEST_F(ReplayWindowTest, DISABLED_LookAtTheReplayHud) {
  auto film = [this](bool mismatch) {
    ReachSuccessButtons(2);
    Engine::Input::QueueKey(Engine::KeyCode::P, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::P, false);
    for (int i = 0; i < 300; ++i) Frame();
    if (mismatch) GameCode::ReplayMode::ReportMismatch(4);
  };
  Picture("replay_hud", [&] { film(false); });
  Picture("replay_hud_mismatch", [&] { film(true); });
}

}  // namespace
