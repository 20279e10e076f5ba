#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Affine2.h"
#include "engine/render/WorldDrawable.h"
#include "vehicle/CarPoseTrack.h"

namespace Engine {
class Scene;
class Sprite;
}

namespace GameCode {

class LevelController;
class PlayerCarController;

// The best kept run of a level, driven again beside the player's car: the recorded car's
// sprites, see-through and tinted, placed from the run's poses at the player's step.
// It is only drawn: no body, no collider, no object of its own (it rides on the level's
// controller), so nothing in the level can meet it, follow it or count it.
class GhostCar final : public Engine::WorldDrawable {
 public:
  // What a ghost needs of a kept run: its poses, and on an endless map the seed its road
  // was laid from.
  struct BestRun {
    CarPoseTrack poses;
    std::optional<unsigned> roadSeed;
  };
  // Where the best kept run of a level comes from ("level" or "endless", numbered from
  // 1); the app sets it, as it owns the files. Without one there are no ghosts.
  using BestRunSource = std::function<std::optional<BestRun>(const std::string& mode, int number)>;
  static void SetBestRunSource(BestRunSource source);
  // While suppressed no ghost starts: a run that replays a recording shows none.
  static void SetSuppressed(bool suppressed);

  // The player's setting, in the key-value store; on unless turned off.
  static constexpr const char* kSettingKey = "ShowGhostCar";
  static bool SettingOn();
  static void SetSettingOn(bool on);

  // At the first step of the level's car: the level's ghost, when the setting is on and
  // the level has a best run with poses; else null.
  static GhostCar* StartFor(LevelController& level);
  // While an endless map in `scene` lays its road: the seed of the best run's road, when
  // that run will drive as a ghost, so that it drives the road it drove. The run found
  // is the one StartFor then starts.
  static std::optional<unsigned> BestRoadSeed(const Engine::Scene* scene);
  // The ghost of the level being played, null without one.
  static GhostCar* Current();
  // Whether a ghost started with the current (or last) level's car.
  static bool DroveThisRun() { return droveThisRun_; }
  static void ForgetRun() { droveThisRun_ = false; }

  // How see-through the ghost is, over its pale blue recolouring of the car's art.
  static constexpr float kAlpha = 0.6f;
  // A colour of the car's art as the ghost shows it: its lightness in pale blues.
  static Engine::Color Spectral(Engine::Color c);
  // Steps a ghost whose run stopped short of the finish takes to fade away once its poses
  // run out, so it does not stand in the road like a parked car.
  static constexpr int kFadeSteps = 45;
  // How opaque it is drawn now: kAlpha while it drives, down to 0 once a run that never
  // finished has ended.
  float Opacity() const { return opacity_; }

  const CarPoseTrack& track() const { return track_; }
  // The player's car's step, which the ghost is at (0 the first).
  int Step() const { return step_; }
  // Body `body` (in the track's order) at the ghost's step: the recorded pose itself at
  // every sampled step. It is drawn, as the player's car is, between the last two steps.
  CarPose Pose(size_t body) const { return track_.At(body, step_); }
  // Steps from the car's first to its crossing of the finish line, when the ghost did.
  std::optional<int> FinishStep() const { return track_.finishStep; }

  Engine::Rect bounds() const override;
  void Draw(const Engine::WorldView& view) override;
  void LateUpdate() override;

 private:
  struct Part {
    Engine::Sprite* sprite = nullptr;  // in looks_
    size_t body = 0;        // which pose carries it
    Engine::Affine2 local;  // from its body's frame
    bool flipX = false;
    bool flipY = false;
    int order = 0;
    std::array<Engine::Vector2, 4> corners{};  // in the world, as drawn this frame
  };
  // The recorded car's look, from its template; false when it cannot be drawn.
  bool Dress(int car);
  void Place();

  CarPoseTrack track_;
  std::vector<Part> parts_;
  std::vector<std::unique_ptr<Engine::Sprite>> looks_;  // the car's sprites, recoloured
  std::vector<Engine::Affine2> drawn_;  // each body's frame as drawn this frame
  Engine::Rect bounds_;
  int step_ = 0;
  float opacity_ = kAlpha;

  // "level" or "endless" and the number of the level loaded in `scene`, when ghosts may
  // show there; none otherwise.
  static std::optional<std::pair<std::string, int>> GhostLevel(const Engine::Scene* scene);
  static std::optional<BestRun> FindBest(const std::pair<std::string, int>& level);

  static inline BestRunSource source_;
  // The best run found while its endless road was laid, for the ghost of the same load.
  static inline std::optional<std::pair<std::pair<std::string, int>, std::optional<BestRun>>> found_;
  static inline bool suppressed_ = false;
  static inline bool droveThisRun_ = false;
  static inline Engine::Ref<GhostCar> current_;
};

}  // namespace GameCode
