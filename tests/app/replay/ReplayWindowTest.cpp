// Replays in the game: a finished level keeps its run, the result screen's Replay button
// plays it back as a film that takes no input and pays nothing, and a film of a changed
// level says once where it left the recording.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ReplayWindow.h"
#include "app/TrackRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/SelfUIButton.h"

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
    window_.reset();
    GameCode::ReplayMode::End();
    TrackRun::ClearChosenLevel();
    GameTest::TearDown();
  }
  // A returning player drives a level with the bot in the game, as in the window, up to
  // the result screen.
  void PlayLevel(int level, const std::string& assets = "") {
    SkipFirstRun();
    TrackRun::Options options;
    options.level = level;
    options.bot = true;
    TrackRun::StartChosenLevel(options);
    Launch("", assets);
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
  const fs::path assets = scratch() / "assets";
  fs::copy(TUMBLEROAD_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  const fs::path scene = assets / "Scenes" / "Levels" / "Level_03.json";
  nlohmann::json level = nlohmann::json::parse(ReadAll(scene));
  bool moved = false;
  for (nlohmann::json& object : level["objects"])
    if (object.value("name", "") == "Ground_2")
      for (nlohmann::json& component : object["components"])
        if (component.value("type", "") == "Engine.GroundShape") {
          nlohmann::json& point = component["controlPoints"][4];
          point[1] = point[1].get<double>() + 0.5;
          moved = true;
        }
  ASSERT_TRUE(moved);
  std::ofstream(scene) << level.dump();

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

}  // namespace
