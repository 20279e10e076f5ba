/*
 * Drives the game through a recorded run. Begin() hands the recorded setup to replay mode; then
 * BeforeFrame() feeds the input and AfterFrame() checks the hashes, frame by frame, until End()
 * gives input, ghosts, ads and time scale back. Until AfterFrame() sees a car other than the one
 * present at Begin(), origin_ stays empty and the pedals are fed as released. From then on tape,
 * taps, holds and hashes are all looked up by frames since origin_.
 */
#include "app/ReplayPlayer.h"

#include <algorithm>

#include "config/PlayerCarDataManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/ReplayMode.h"
#include "level/LevelController.h"
#include "monetization/BaseAdsManager.h"
#include "tutorial/GuidType.h"
#include "ui/UIPedalInput.h"
#include "vehicle/GhostCar.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace {

// All or nothing: one missing or non-integer level gives none, so a film never gets a half-filled
// set.
std::optional<std::array<int, 4>> PartsOf(const nlohmann::json& upgrades) {
  std::array<int, 4> parts{};
  const char* names[] = {"engine", "hang", "body", "turbine"};
  for (size_t i = 0; i < parts.size(); ++i) {
    auto it = upgrades.find(names[i]);
    if (it == upgrades.end() || !it->is_number_integer()) return std::nullopt;
    parts[i] = it->get<int>();
  }
  return parts;
}

// Searches the enum by its names; Begin() drops a name that matches none.
std::optional<int> GuideNamed(const std::string& name) {
  for (int i = 0; i < static_cast<int>(GameCode::GuidType::Length); ++i)
    if (name == GameCode::ToString(static_cast<GameCode::GuidType>(i))) return i;
  return std::nullopt;
}

}  // namespace

void ReplayPlayer::Begin() {
  // The old level's car may outlive this call, and AfterFrame() must not take it for the film's.
  if (GameCode::LevelController* level = GameCode::LevelController::Instance()) before_ = level->PlayerCar();
  GameCode::ReplayMode::Film film;
  film.car = run_.car;
  film.parts = PartsOf(run_.upgrades);
  film.superStart = run_.superStart;
  for (const std::string& name : run_.guides)
    if (auto type = GuideNamed(name)) film.guides.push_back(*type);
  film.taps = run_.taps;
  film.roadSeed = run_.roadSeed;
  GameCode::ReplayMode::Begin(std::move(film));
  GameCore::UIPedalInput::SetScripted(GameCore::UIPedalInput::Held{});
  // A film shows no ghost of itself, and no ad.
  GameCode::GhostCar::SetSuppressed(true);
  GameCode::BaseAdsManager::holdFullScreenAds = true;
}

// Recorded numbers count from 1 and the game's from 0: number 3 starts level 2.
void ReplayPlayer::StartLevel() const {
  if (run_.mode == "endless")
    GameCore::Game::StartEndLessLevel(run_.number - 1);
  else
    GameCore::Game::StartLevel(run_.number - 1);
}

void ReplayPlayer::BeforeFrame() {
  if (ended_) return;
  GameCore::UIPedalInput::Held pedals;
  GameCore::PedalTaps quick;
  bool tap = false;
  if (origin_) {
    // The coming frame is one past the counter: with origin_ at 100 and the counter still at 100,
    // this feeds recorded frame 1.
    const int at = Engine::Time::frameCount() + 1 - *origin_;
    const PedalFrame recorded = run_.tape.At(at);
    pedals = {recorded.accelerator, recorded.brake};
    if (const Replay::PedalTapFrame* taps = run_.PedalTapsAt(at)) quick = {taps->accelerator, taps->brake};
    tap = std::find(run_.taps.begin(), run_.taps.end(), at) != run_.taps.end();
    // The frames an ad held in the recording are held here, without the ad.
    const bool hold = std::binary_search(run_.holds.begin(), run_.holds.end(), at);
    // Only the first held frame saves the scale; a second save would store 0. With holds 40 and
    // 41, frame 40 saves and stops time, 41 changes nothing and 42 restores. The binary search
    // above needs holds in ascending order.
    if (hold && !holding_) {
      heldScale_ = Engine::Time::timeScale();
      Engine::Time::SetTimeScale(0);
    } else if (!hold && holding_ && Engine::Time::timeScale() <= 0) {
      // Unless the game set its own speed in the meantime (a guide step tapped on).
      Engine::Time::SetTimeScale(heldScale_);
    }
    holding_ = hold;
  }
  GameCore::UIPedalInput::SetScripted(pedals);
  GameCore::UIPedalInput::SetScriptedTaps(quick);
  GameCode::ReplayMode::SetTapDue(tap);
}

void ReplayPlayer::AfterFrame() {
  if (ended_ || over_) return;
  GameCode::LevelController* level = GameCode::LevelController::Instance();
  GameCode::PlayerCarController* car = level ? level->PlayerCar() : nullptr;
  const int frame = Engine::Time::frameCount();
  if (!origin_) {
    if (!car || car == before_.get()) return;
    car_ = car;
    origin_ = frame;
    // The recording's steps started on a whole fixed step at this frame too.
    Engine::Runtime::Get().ResetFixedClock();
    return;
  }
  if (!car || car != car_.get()) return;
  // No + 1 here: the counter already stands at the frame that just ran.
  check_.AfterFrame(frame - *origin_);
  if (level->IsSucceedFinished() || level->IsFailFinished()) {
    over_ = true;
    check_.Finish();
  }
  // Comes after Finish(), so a recording of another length is reported too.
  if (auto second = check_.FirstMismatch()) GameCode::ReplayMode::ReportMismatch(*second);
}

// An outcome without a car yields null, which equals no car number. The part levels are read as
// they are now, so ask before End() releases them.
bool ReplayPlayer::SameCar(const nlohmann::json& outcome) const {
  return outcome.value("car", nlohmann::json()) == run_.car && Replay::UpgradesOf(run_.car) == run_.upgrades;
}

void ReplayPlayer::End() {
  if (ended_) return;
  ended_ = true;
  // A film stopped inside a hold would otherwise leave the game at time scale 0.
  if (holding_) Engine::Time::SetTimeScale(heldScale_);
  holding_ = false;
  GameCode::ReplayMode::End();
  GameCore::UIPedalInput::SetScripted(std::nullopt);
  GameCore::UIPedalInput::SetScriptedTaps({});
  GameCode::GhostCar::SetSuppressed(false);
  GameCode::BaseAdsManager::holdFullScreenAds = false;
  if (GameCode::PlayerManager* players = GameCore::Game::PlayerManager()) {
    players->SetIsSupperStart(false);
    if (GameCode::PlayerCarDataManager* data = players->AllCarDataManager()) data->ReleaseLevels();
  }
}
