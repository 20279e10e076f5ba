#pragma once
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "vehicle/CarPoseTrack.h"

namespace Engine {
class Rigidbody2D;
}

namespace GameCode {

class PlayerCarController;

// Records the poses of the level's car after every physics step, from the step it
// first moves, for the run keeping (a ghost of the run drives them later). Runs as a
// frame subsystem after the physics world, so it sees each step's poses, however many
// steps a frame holds. A new car (the next level, a retry) starts a new track.
class CarPoseRecorder final : public Engine::Subsystem {
 public:
  // Made on first use; records from then on, until the runtime is reset.
  static CarPoseRecorder& Get();
  static CarPoseRecorder* Find();

  // After the physics world's step (-50).
  int Order() const override { return 10; }
  void FixedStep(float dt) override;

  // The track of the level's car since it appeared (kept after the car has gone, until
  // the next car); null before the first car.
  const CarPoseTrack* Track() const { return track_ ? &*track_ : nullptr; }
  // A copy of it, for a kept run; none when nothing was recorded.
  static std::optional<CarPoseTrack> CurrentTrack();
  // The car being recorded, null once it has gone.
  PlayerCarController* Car() const { return car_.get(); }

 private:
  void StartTrack(PlayerCarController& car);

  Engine::Ref<PlayerCarController> car_;
  std::vector<Engine::Ref<Engine::Rigidbody2D>> bodies_;
  std::vector<CarPose> poses_;
  std::optional<CarPoseTrack> track_;
};

}  // namespace GameCode
