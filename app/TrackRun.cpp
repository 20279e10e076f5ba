#include "app/TrackRun.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/StateMachine.h"
#include "game/Game.h"
#include "vehicle/CarStunt_NitrogenState.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerCarStateController.h"
#include "vehicle/PlayerCarStuntController.h"
#include "vehicle/PlayerManager.h"
#include "vehicle/TestTrackController.h"

int TrackRun::CarCount() {
  const nlohmann::json* table = Engine::Resources::LoadJson("Config/Json/AllPlayerDataConfig");
  if (!table || !table->is_object() || !table->contains("AllPlayerCarData") || !(*table)["AllPlayerCarData"].is_array())
    return 0;
  return static_cast<int>((*table)["AllPlayerCarData"].size());
}

GameCode::TestTrackController* TrackRun::Track() const {
  if (!trackSearched_) {
    trackSearched_ = true;
    for (const auto& object : Engine::Runtime::Get().objects())
      if (object && object->IsLive())
        if (auto* track = object->GetComponent<GameCode::TestTrackController>()) {
          track_ = track;
          break;
        }
  }
  return track_.get();
}

GameCode::PlayerCarController* TrackRun::Car() const {
  if (GameCode::TestTrackController* track = Track())
    if (GameCode::PlayerCarController* car = track->Car()) return car;
  if (GameCode::PlayerManager* manager = GameCore::Game::PlayerManager()) return manager->CurPlayerCar();
  return nullptr;
}

bool TrackRun::Begin(const Options& options, std::string* error) {
  options_ = options;
  if (options.bot && options.tape) {
    *error = "--bot and --tape both drive the car; give one of them";
    return false;
  }
  if (options.tape) {
    playing_ = PedalTape::Load(*options.tape, error);
    if (!playing_) return false;
  }
  if (options.record) {
    std::filesystem::path parent = std::filesystem::path(*options.record).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
      *error = "--record: no folder " + parent.string();
      return false;
    }
  }
  carID_ = options.car;
  if (!carID_ && playing_ && playing_->car) carID_ = playing_->car;
  if (carID_) {
    const int count = CarCount();
    if (*carID_ < 0 || *carID_ >= count) {
      *error = "--car takes a car id from 0 to " + std::to_string(count - 1) + ", not " + std::to_string(*carID_);
      return false;
    }
    GameCode::TestTrackController* track = Track();
    if (!track) {
      *error = "--car needs a scene that spawns the car itself (the test track)";
      return false;
    }
    track->carID = *carID_;
  }
  recorded_.car = carID_;
  return true;
}

PedalFrame TrackRun::PedalsFor(int frame) {
  if (playing_) return playing_->At(frame);
  if (options_.bot) {
    GameCode::TestTrackController* track = Track();
    if (GameCode::PlayerCarController* car = Car()) return bot_.Decide(*car, track && track->HasFinished());
  }
  return {};
}

void TrackRun::BeforeFrame(int frame) {
  const PedalFrame pedals = PedalsFor(frame);
  if (pedals.accelerator != held_.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, pedals.accelerator);
  if (pedals.brake != held_.brake) Engine::Input::QueueKey(Engine::KeyCode::A, pedals.brake);
  held_ = pedals;
  if (options_.record) recorded_.Append(pedals);
}

void TrackRun::AfterFrame(int frame) {
  GameCode::PlayerCarController* car = Car();
  if (!car) return;
  const float x = car->transform()->position().x;
  maxX_ = seenCar_ ? std::max(maxX_, x) : x;
  seenCar_ = true;

  // Flips are counted when a landing charges the Nitrogen with them.
  bool charged = false;
  if (GameCode::PlayerCarStuntController* stunt = car->StuntController()) {
    auto* machine = stunt->Machine();
    auto* nitrogen = machine ? dynamic_cast<GameCode::CarStunt_NitrogenState*>(machine->CurrentNode()) : nullptr;
    charged = nitrogen && stunt->isBeginEnterEnhancedSate;
    if (charged && !charged_) flips_ += nitrogen->Record().OverturnCount;
  }
  charged_ = charged;

  if (result_ == "running") {
    GameCode::PlayerCarHarmController* harm = car->HarmController();
    GameCode::TestTrackController* track = Track();
    if (harm && harm->HasFailed())
      result_ = "fail";
    else if (track && track->HasFinished()) {
      result_ = "finish";
      finishFrame_ = frame;
    }
  }
}

bool TrackRun::End(std::string* error) {
  if (!options_.record) return true;
  return recorded_.Save(*options_.record, error);
}

bool TrackRun::HasCar() const { return seenCar_ || Track() != nullptr; }

nlohmann::json TrackRun::Outcome() const {
  nlohmann::json out = {{"result", result_}, {"flips", flips_}, {"maxX", maxX_}};
  out["finishFrame"] = finishFrame_ > 0 ? nlohmann::json(finishFrame_) : nlohmann::json();
  GameCode::PlayerCarController* car = Car();
  if (car) {
    const GameCode::PlayerCarStateController* attitude = car->CarState();
    const GameCode::PlayerCarHarmController* harm = car->HarmController();
    out["car"] = car->CarInfo() ? car->CarInfo()->CarID : -1;
    out["x"] = car->transform()->position().x;
    out["carState"] = attitude ? GameCode::ToString(attitude->State()) : "";
    out["hp"] = harm ? harm->CurHp() : 0.0f;
  } else {
    out["car"] = nullptr;
    out["x"] = nullptr;
    out["carState"] = nullptr;
    out["hp"] = nullptr;
  }
  return out;
}
