/*
 * Averages the frame rate over intervals of real time, so a stopped or scaled game clock does not
 * distort it.
 */
#include "monetization/FPS.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace GameCode {

REGISTER_COMPONENT(FPS, "GameCode.FPS");

void FPS::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("fpsText", fpsText)("updateInterval", updateInterval);
}

void FPS::Awake() { Engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject()); }

void FPS::Start() {
  timeRemaining = updateInterval;
  lastSample = Engine::Time::realtimeSinceStartup();
}

void FPS::Update() {
  float now = Engine::Time::realtimeSinceStartup();
  float delta = now - lastSample;
  lastSample = now;
  ++frames;
  // Averages rates, not times: frames of 0.01 s and 0.03 s give (100 + 33.3) / 2 = 66.7, not 50.
  // The check avoids dividing by zero.
  if (delta > 0) accumulated += 1.0f / delta;
  timeRemaining -= delta;
  if (timeRemaining <= 0) {
    fps = frames > 0 ? accumulated / static_cast<float>(frames) : 0;
    accumulated = 0;
    frames = 0;
    timeRemaining = updateInterval;
  }
  if (fpsText) fpsText->text = fmt::format("FPS:{:.2f}", fps);
}

}  // namespace GameCode
