#include "vehicle/CarPoseRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelController.h"
#include "vehicle/GhostCar.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarInfo.h"

namespace GameCode {

namespace {

// The object's path under `root`: "" for the root itself, "Wheel_Front" for a child.
std::string PathUnder(const Engine::Transform* t, const Engine::Transform* root) {
  std::string path;
  for (; t && t != root; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace

CarPoseRecorder& CarPoseRecorder::Get() { return Engine::Runtime::Get().GetSubsystem<CarPoseRecorder>(); }

CarPoseRecorder* CarPoseRecorder::Find() { return Engine::Runtime::Get().FindSubsystem<CarPoseRecorder>(); }

std::optional<CarPoseTrack> CarPoseRecorder::CurrentTrack() {
  const CarPoseRecorder* recorder = Find();
  if (!recorder || !recorder->track_ || recorder->track_->empty()) return std::nullopt;
  return recorder->track_;
}

void CarPoseRecorder::StartTrack(PlayerCarController& car) {
  car_ = &car;
  bodies_.clear();
  track_.emplace();
  track_->car = car.CarInfo() ? car.CarInfo()->CarID : 0;
  for (Engine::Rigidbody2D* body : car.gameObject()->GetComponentsInChildren<Engine::Rigidbody2D>()) {
    bodies_.emplace_back(body);
    track_->bodies.push_back(PathUnder(body->transform(), car.transform()));
  }
  poses_.assign(bodies_.size(), {});
}

void CarPoseRecorder::FixedStep(float) {
  LevelController* level = LevelController::Instance();
  PlayerCarController* car = level ? level->PlayerCar() : nullptr;
  if (!car) {
    car_ = nullptr;
    return;
  }
  if (car != car_.get()) {
    StartTrack(*car);
    // The level's best run, if it has one, drives beside it from this same step.
    GhostCar::StartFor(*level);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    // A body that went (a wheel torn off) stays where it was last seen.
    if (Engine::Rigidbody2D* body = bodies_[i].get()) {
      const Engine::Vector2 p = body->position();
      poses_[i] = {p.x, p.y, body->rotation()};
    }
  }
  if (!track_->finishStep && level->IsSucceeding()) track_->finishStep = track_->steps();
  track_->Append(poses_);
}

}  // namespace GameCode
