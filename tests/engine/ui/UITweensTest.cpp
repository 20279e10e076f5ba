/*
 * Runs UI tweens over simulated frames and checks where they end, which values they pass on the
 * way and what becomes of them when killed or when their target is destroyed. Durations are in
 * seconds while the tests advance by frames, so the frame counts depend on the fixture's time
 * step.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "UiFixture.h"

using namespace Engine;
using UiTestSupport::UiTest;

namespace {

using UITweensTest = UiTest;

TEST_F(UITweensTest, FadesReachTheirEndValue) {
  Canvas* canvas = MakeCanvas();
  auto* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {300, 300});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Image* image = MakeImage("Image", panel, {0, 0}, {100, 100});
  auto* label = MakeRect("Label", panel, {0, 0}, {100, 40});
  Text* text = label->gameObject()->AddComponent<Text>();
  text->text = "fade";
  UITweens::Fade(group, 0, 0.5f);
  UITweens::Fade(image, 0.25f, 0.5f);
  UITweens::Fade(text, 0.5f, 0.5f);
  UITweens::FillAmount(image, 0.4f, 0.5f);
  // Ten frames must fall short of the half second and forty must cover it.
  Frames(10);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  Frames(30);
  EXPECT_NEAR(group->alpha, 0, 1e-5f);
  EXPECT_NEAR(image->color->a, 0.25f, 1e-5f);
  EXPECT_NEAR(text->color->a, 0.5f, 1e-5f);
  EXPECT_NEAR(image->fillAmount, 0.4f, 1e-5f);
  // The tweens target their components: Kill finds them.
  UITweens::Fade(group, 1, 1);
  // Only the new fade is counted; the finished one no longer is.
  EXPECT_EQ(Tweens::Kill(group), 1);
}

TEST_F(UITweensTest, TransformTweensAndAnchorTweensMoveRects) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("Toast", canvas->transform(), {0, -200}, {400, 100}, {0.5f, 1});
  rt->SetPivot({0.5f, 1});
  Frames(1);
  UITweens::AnchorPos(rt, {0, -50}, 0.25f);
  Frames(20);
  EXPECT_NEAR(rt->anchoredPosition().y, -50, 1e-3f);
  // The ordinary local move tween works on rects: anchoredPosition follows.
  const float top = rt->worldRect().yMax();
  Tweens::LocalMoveY(rt, rt->localPosition().y - 150, 0.25f);
  Frames(20);
  EXPECT_NEAR(rt->anchoredPosition().y, -200, 1e-3f);
  // World rects are in window pixels: 150 units at scale 2/3 are 100.
  EXPECT_NEAR(rt->worldRect().yMax(), top - 150 * 2.0f / 3.0f, 0.01f);
  // A destroyed target ends its tween quietly.
  UITweens::SizeDelta(rt, {10, 10}, 1);
  Destroy(rt->gameObject());
  Frames(5);
  // The tween had most of its second left, so only the destroyed target can have ended it.
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

}  // namespace
