#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace GameCode {

// One body's pose: the physics position and the angle in degrees (not wrapped, so a
// spinning wheel interpolates the way it turned).
struct CarPose {
  float x = 0;
  float y = 0;
  float angle = 0;
};

// The poses of a car's bodies over a run, so a ghost can drive it again. A sample every
// kEvery fixed steps from the car's first step (and the last step), as whole numbers:
// thousandths of a unit and hundredths of a degree, each written as the change from the
// sample before, so a minute of play stays a few tens of kilobytes. Between samples a
// pose is interpolated; at a sampled step it is the sample exactly.
//   {"every": 4, "steps": 1234, "bodies": ["", "Wheel_Front", "Wheel_Back"],
//    "finishStep": 1100, "data": [x, y, angle, x, y, angle, ..., dx, dy, dangle, ...]}
class CarPoseTrack {
 public:
  static constexpr int kEvery = 4;
  static constexpr double kUnitsPerMetre = 1000;
  static constexpr double kUnitsPerDegree = 100;

  // The car that drove it (its template id); not part of the poses' own JSON.
  int car = 0;
  // The bodies by their path under the car's root ("" is the root itself).
  std::vector<std::string> bodies;
  // The step the car crossed the finish line, when it did.
  std::optional<int> finishStep;

  // Adds the poses after the next fixed step, one per body.
  void Append(std::span<const CarPose> poses);
  int steps() const { return steps_; }
  bool empty() const { return steps_ == 0 || bodies.empty(); }
  int every() const { return every_; }
  // Whether `step` has a sample of its own (where At is exact).
  bool IsSampled(int step) const;
  // Body `body` at fixed step `step` (0 is the car's first), fractions between steps
  // included; before the start the first pose, after the end the last.
  CarPose At(size_t body, double step) const;

  nlohmann::json ToJson() const;
  static std::optional<CarPoseTrack> FromJson(const nlohmann::json& data, std::string* error);

 private:
  // Quantised absolute values, three per body per sample, on the grid of every_ steps;
  // the last step rides in tail_ when it is off the grid.
  std::vector<std::int64_t> grid_;
  std::vector<std::int64_t> tail_;
  std::vector<std::int64_t> scratch_;  // the step being appended
  int every_ = kEvery;
  int steps_ = 0;

  int gridSamples() const;
  const std::int64_t* Sample(int index) const;  // grid samples, then the tail
  int SampleStep(int index) const;
  int sampleCount() const { return gridSamples() + (tail_.empty() ? 0 : 1); }
};

}  // namespace GameCode
