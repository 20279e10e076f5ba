/*
 * Maps a tween's progress t to an eased fraction that runs from 0 at t = 0 to 1 at t = 1. Evaluate
 * picks a closed formula per Ease, and the three bounce cases share OutBounce. Nothing is stored
 * between calls. Only the elastic cases pin t outside 0..1, and back and elastic curves leave that
 * range midway.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace Engine::Easing {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1, because n equals d * d: at t = 2 / d the second gives 0.25 +
// 0.75. Changing one constant alone breaks the joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  using Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    // Dips below zero first: t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      // Pins the ends exactly; the formula alone gives about -0.0005 at t = 0.
      if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * PI / 3));
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
      float s = std::sin((20 * t - 11.125f) * (2 * PI / 4.5f));
      if (t < 0.5f) return -std::pow(2.0f, 20 * t - 10) * s / 2;
      return std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
    }
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
    // OutBounce run backwards and flipped.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // A value matching no case gets the OutQuad curve.
  return t * (2 - t);
}

}  // namespace Engine::Easing
