#pragma once
// One run of a level through the game's own flow, from the boot scene, drawn into the
// null renderer (the UI builds every draw; the world is culled but makes no triangles
// for a renderer without pixels), saving on the writer's thread as the
// game's executables do, so no save lands inside a measured frame. The bot drives, or a
// tape of pedals an earlier bot run recorded plays them again (the same frames, without
// the bot's own thinking in them, as a player's fingers cost the game nothing).
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "app/TrackRun.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/GameTestAccess.h"
#include "level/LevelController.h"
#include "vehicle/GhostCar.h"

namespace Bench {

// One frame of a run as tumbleroad-run plays it: the run's input, a 1/60 s tick drawn
// into the null renderer, the run's checks. A frame without pixels leaves the world's
// culling until someone asks; a frame on screen culls every time, so the bench asks.
inline void PlayFrame(TrackRun& run, Engine::NullRenderer& renderer, int frame) {
  run.BeforeFrame(frame);
  renderer.Clear(Engine::Color(0, 0, 0, 1));
  Engine::Tick(1.0f / 60.0f);
  if (auto* world = Engine::Runtime::Get().FindSubsystem<Engine::WorldRenderer>()) world->drawnCount();
  run.AfterFrame(frame);
}

class BotRun {
 public:
  struct Setup {
    int level = 5;
    std::filesystem::path data;  // the run's data folder, emptied first
    std::filesystem::path from;  // copied into it first when given (a returning player)
    std::optional<bool> ghosts;  // the ghost setting, written once the game is up
    bool removeData = false;     // the folder goes with the run
    std::optional<std::string> tape;    // pedals to play in place of the bot
    std::optional<std::string> record;  // where End writes the pedals played
  };

  explicit BotRun(const Setup& setup) : setup_(setup) {
    namespace fs = std::filesystem;
    fs::remove_all(setup_.data);
    fs::create_directories(setup_.data);
    if (!setup_.from.empty()) fs::copy(setup_.from, setup_.data, fs::copy_options::recursive);
    options_.bot = !setup_.tape;
    options_.tape = setup_.tape;
    options_.record = setup_.record;
    options_.level = setup_.level;
    TrackRun::StartChosenLevel(options_);
    GameLaunch launch;
    launch.executable = "bench";
    launch.dataDir = setup_.data.string();
    launch.saveInBackground = true;
    std::string error;
    ok_ = GameApp::Start(launch, &error) && TrackRun::CheckLevel(options_, &error) && run_.Begin(options_, &error);
    if (setup_.ghosts) GameCode::GhostCar::SetSettingOn(*setup_.ghosts);
    Engine::Runtime::Get().SetRenderer(&renderer_);
  }
  ~BotRun() {
    Engine::Runtime::Get().SetRenderer(nullptr);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    TrackRun::ClearChosenLevel();
    if (setup_.removeData) std::filesystem::remove_all(setup_.data);
  }
  BotRun(const BotRun&) = delete;
  BotRun& operator=(const BotRun&) = delete;

  bool ok() const { return ok_; }
  // The level has reached its result screen.
  bool Over() const { return run_.LevelOver(); }
  // The level is on: its car drives and the battle HUD counts.
  static bool Playing() {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    const ::GameManager* manager = GameCore::Game::GameManager();
    return level && level->PlayerCar() && manager && manager->GameState == GameCode::E_GameState::GameState_Battle;
  }
  // The finish line has been crossed.
  static bool Finished() {
    GameCode::LevelController* level = GameCode::LevelController::Instance();
    return level && level->IsSucceeding();
  }
  void Frame() { PlayFrame(run_, renderer_, ++frame_); }
  int frame() const { return frame_; }
  const TrackRun& track() const { return run_; }
  // Writes the recorded pedals, when asked to record; false with the reason.
  bool End(std::string* error) { return run_.End(error); }
  const std::filesystem::path& data() const { return setup_.data; }

 private:
  Setup setup_;
  Engine::NullRenderer renderer_;
  TrackRun::Options options_;
  TrackRun run_;
  bool ok_ = false;
  int frame_ = 0;
};

}  // namespace Bench
