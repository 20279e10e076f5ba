#include "app/TrackBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarStateController.h"

float TrackBot::Signed(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float TrackBot::GroundSlopeBelow(float x, float y) {
  const int ground = Engine::LayerMask::NameToLayer("Ground");
  Engine::LayerMask mask = ground >= 0 ? Engine::LayerMask(1u << ground) : Engine::LayerMask();
  Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({x, y}, {0, -1}, 60.0f, mask);
  if (!hit) return 0;
  // The normal (nx, ny) of a slope rising at angle a is (-sin a, cos a).
  return std::atan2(-hit.normal.x, hit.normal.y) * 57.29578f;
}

PedalFrame TrackBot::Decide(const GameCode::PlayerCarController& car, bool finished, bool chased) const {
  PedalFrame out;
  Engine::Rigidbody2D* rb = car.RB();
  if (!rb) return out;
  const Engine::Vector2 at = rb->position();
  const Engine::Vector2 v = rb->velocity();
  if (finished) {
    // Stop before the wall: brake while rolling forward, a touch of throttle if the
    // brake has started to back it up, nothing once it stands.
    out.brake = v.x > 0.5f;
    out.accelerator = v.x < -0.5f;
    return out;
  }
  const float pitch = Signed(car.BodyAngle());
  const GameCode::PlayerCarStateController* attitude = car.CarState();
  const GameCode::CarState state = attitude ? attitude->State() : GameCode::CarState::Default;
  const bool flying = state == GameCode::CarState::FloatAir || state == GameCode::CarState::Overturn;
  if (flying) {
    // Aim at the slope where the car will come down, a little ahead of it.
    const float slope = GroundSlopeBelow(at.x + v.x * 0.4f, at.y);
    const float error = pitch - slope;
    if (error < -kAirTolerance) out.accelerator = true;  // nose up
    else if (error > kAirTolerance) out.brake = true;    // nose down
    return out;
  }
  const float slope = GroundSlopeBelow(at.x, at.y);
  const float limit = cruiseSpeed <= 0 ? 0 : chased ? std::max(cruiseSpeed, kChasedSpeed) : cruiseSpeed;
  out.accelerator = pitch - slope < kMaxNoseUp && (limit <= 0 || v.magnitude() < limit);
  return out;
}
