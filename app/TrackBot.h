#pragma once
#include "app/PedalTape.h"

namespace GameCode {
class PlayerCarController;
}

// A simple driver for headless runs: it holds the accelerator, lets go when the nose
// rises too far above the road, keeps the car level with the ground below it in the
// air, and brakes to a stop once the track is finished.
class TrackBot {
 public:
  // Degrees of nose-up against the road at which it lets go of the accelerator.
  static constexpr float kMaxNoseUp = 22;
  // In the air it turns the car towards the slope below, within this many degrees.
  static constexpr float kAirTolerance = 10;

  PedalFrame Decide(const GameCode::PlayerCarController& car, bool finished) const;

  // The slope of the ground under a point, in degrees (positive uphill to the right);
  // 0 when there is no ground below.
  static float GroundSlopeBelow(float x, float y);
  // An angle in (-180, 180].
  static float Signed(float degrees);
};
