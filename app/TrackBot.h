#pragma once
#include "app/PedalTape.h"

namespace GameCode {
class PlayerCarController;
}

// A simple driver for headless runs: it holds the accelerator, lets go when the nose
// rises too far above the road or the car is at cruising speed, keeps the car level with the ground below it in the
// air, and brakes to a stop once the track is finished.
class TrackBot {
 public:
  // Degrees of nose-up against the road at which it lets go of the accelerator.
  static constexpr float kMaxNoseUp = 22;
  // In a level it lets go of the accelerator on the road above this speed (units a
  // second), as a careful player does: faster, every crest throws the car and every
  // landing hurts.
  static constexpr float kCruiseSpeed = 13;
  // With a monster at its back it drives away from it at up to this speed.
  static constexpr float kChasedSpeed = 16;
  // In the air it turns the car towards the slope below, within this many degrees.
  static constexpr float kAirTolerance = 10;

  // The speed above which it lets go on the road; 0 drives flat out (the test track and
  // the endless maps, where distance is the point).
  float cruiseSpeed = 0;

  // `chased`: a monster is close behind the car.
  PedalFrame Decide(const GameCode::PlayerCarController& car, bool finished, bool chased = false) const;

  // The slope of the ground under a point, in degrees (positive uphill to the right);
  // 0 when there is no ground below.
  static float GroundSlopeBelow(float x, float y);
  // An angle in (-180, 180].
  static float Signed(float degrees);
};
