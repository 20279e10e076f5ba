/*
 * Puts every clock, counter and setting of Time back to its start-up value.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = fixedTime_ = 0;
  fixedDeltaTime_ = 1.0f / 60.0f;
  timeScale_ = 1;
  frameCount_ = 0;
  inFixedStep_ = false;
  alpha_ = 0;
  fixedStepCount_ = 0;
}

}  // namespace Engine
