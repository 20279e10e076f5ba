#include "app/ReplayRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "level/EndlessMapController.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "screens/UIPanel_Battle.h"
#include "tutorial/GuidType.h"
#include "ui/GameUIManager.h"
#include "ui/UIPedalInput.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerManager.h"

namespace {

bool Endless() {
  const ::GameManager* manager = GameCore::Game::GameManager();
  return manager && manager->LevelMode == GameCode::E_LevelMode::Endless;
}

GameCode::EndlessMapController* FindEndlessMap() {
  for (const auto& object : Engine::Runtime::Get().objects())
    if (object && object->IsLive())
      if (auto* map = object->GetComponent<GameCode::EndlessMapController>()) return map;
  return nullptr;
}

}  // namespace

Replay ReplayRecorder::Start(const GameCode::PlayerCarController& car) {
  Replay run;
  run.mode = Endless() ? "endless" : "level";
  GameCode::LevelManager* levels = GameCore::Game::LevelManager();
  run.number = (levels ? levels->CurLoadLevel() : 0) + 1;
  GameCode::PlayerManager* players = GameCore::Game::PlayerManager();
  run.car = car.CarInfo() ? car.CarInfo()->CarID : players ? players->CurSelectPlayerCarID() : 0;
  run.upgrades = Replay::UpgradesOf(run.car);
  run.superStart = players && players->IsSupperStart();
  // The steps the guide manager opened at this level's start, in its order.
  if (const GameCode::Profile* profile = GameCore::Game::Profile()) {
    using GameCode::GuidType;
    const std::pair<bool, GuidType> steps[] = {
        {profile->IsShowHpGuid(), GuidType::HPDeduction},     {profile->IsShowMascotGuid(), GuidType::Mascot},
        {profile->IsShowAcceleratorGuid(), GuidType::Accelerator}, {profile->IsShowBrakeGuid(), GuidType::Brake},
        {profile->IsShowFlipForwardGuid(), GuidType::FlipForward}, {profile->IsShowFlipBackGuid(), GuidType::FlipBack}};
    for (const auto& [due, type] : steps)
      if (due) run.guides.push_back(GameCode::ToString(type));
  }
  if (run.mode == "endless")
    if (GameCode::EndlessMapController* map = FindEndlessMap()) run.roadSeed = map->Seed();
  return run;
}

void ReplayRecorder::AfterFrame() {
  const std::vector<int> taps = GameCode::ReplayMode::TakeTaps();
  GameCode::LevelController* level = GameCode::LevelController::Instance();
  GameCode::PlayerCarController* car = level ? level->PlayerCar() : nullptr;
  // A film is not a run of the player's, nor is its car once the film is over.
  if (GameCode::ReplayMode::Active()) {
    take_.reset();
    car_ = car;
    return;
  }
  const int frame = Engine::Time::frameCount();
  if (car && car != car_.get()) {
    car_ = car;
    take_.emplace();
    take_->run = Start(*car);
    take_->origin = frame;
    // What starts now starts on a whole fixed step, as its replay will.
    Engine::Runtime::Get().ResetFixedClock();
    return;
  }
  if (!take_) return;
  if (!car) {
    // The level was left before its result: nothing to keep.
    take_.reset();
    return;
  }
  const int at = frame - take_->origin;
  const std::optional<GameCore::UIPedalInput::Held> held = GameCore::UIPedalInput::HeldInFrame(frame);
  take_->run.tape.Append({held && held->accelerator, held && held->brake});
  // A tap pressed and let go within the frame shows in no held pedal, but reached the car.
  if (const std::optional<GameCore::PedalTaps> quick = GameCore::UIPedalInput::TapsInFrame(frame); quick && quick->Any())
    take_->run.pedalTaps.push_back({at, quick->accelerator, quick->brake});
  for (int tap : taps)
    if (tap > take_->origin) take_->run.taps.push_back(tap - take_->origin);
  // An ad held the game in this frame: its film holds the game here too.
  if (Engine::Time::deltaTime() <= 0) take_->run.holds.push_back(at);
  take_->check.AfterFrame(at);
  if (level->IsSucceedFinished() || level->IsFailFinished()) {
    Finish(*take_);
    take_.reset();
  }
}

std::optional<Replay> ReplayRecorder::SoFar() const {
  if (!take_) return std::nullopt;
  Replay run = take_->run;
  run.hashes = take_->check.hashes();
  return run;
}

void ReplayRecorder::Finish(Take& take) {
  GameCode::LevelController* level = GameCode::LevelController::Instance();
  Replay& run = take.run;
  run.result = level && level->IsSucceedFinished() ? "success" : "fail";
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  auto* hud = ui ? dynamic_cast<GameCode::UIPanel_Battle*>(ui->FindInstance(typeid(GameCode::UIPanel_Battle))) : nullptr;
  run.time = hud ? hud->CompletionTime() : 0;
  if (run.mode == "endless" && car_) run.distance = static_cast<int>(car_->transform()->position().x);
  take.check.Finish();
  run.hashes = take.check.hashes();
  // The car's poses, for the ghost of this run.
  run.poses = GameCode::CarPoseRecorder::CurrentTrack();
  run.savedAt = 0;
  last_ = run;
  lastFile_.reset();
  lastError_.clear();
  if (!keep) return;
  // The profile never waits on this: a refused write only costs the replay.
  lastFile_ = ReplayStore(Engine::DataFolder::Get()).Keep(run, &lastError_);
}
