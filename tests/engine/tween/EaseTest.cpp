/*
 * Compares Easing::Evaluate with known values of each listed curve. One table supplies the
 * half-way values, while the ends are checked to be 0 and 1 for each entry. A second test compares
 * In curves with their Out partners at points away from the middle, and a third passes a number
 * outside the listed curves.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  // For InQuad this is 0.5 * 0.5 = 0.25. InBack dips below zero: 0.25 * (2.70158 * 0.5 - 1.70158)
  // = -0.0876975.
  float mid;  // the curve's value half-way
};

// Half-way values of the standard curves (back: overshoot 1.70158; elastic: period 0.3).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InSine, "InSine", 0.29289322f},
    {Ease::OutSine, "OutSine", 0.70710678f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroPassesItsMidpointAndEndsAtOne) {
  for (const auto& c : kCases) {
    // Names the curve in a failure message, as the checks in this loop share the same lines.
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
  }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
  const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                                         {Ease::InBack, Ease::OutBack},     {Ease::InElastic, Ease::OutElastic},
                                         {Ease::InSine, Ease::OutSine},     {Ease::InBounce, Ease::OutBounce}};
  for (auto [in, out] : pairs) {
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
      SCOPED_TRACE(t);
      // An In curve is its Out partner turned by half a circle. For InQuad at 0.3 that is 0.09,
      // and OutQuad at 0.7 is 0.91, so 1 - 0.91 gives 0.09 too.
      EXPECT_NEAR(Easing::Evaluate(in, t), 1 - Easing::Evaluate(out, 1 - t), 1e-5f);
    }
  }
}

TEST(EaseTest, AnUnknownNumberFromADataFileFallsBackToTheDefaultCurve) {
  // The expected 0.75 is the half-way value of OutQuad in the table above.
  EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(999), 0.5f), 0.75f, 1e-6f);
}

}  // namespace
