/*
 * Builds tweens from a getter and a setter that capture a Ref to the component, not the raw
 * pointer. Both test the Ref on every call, so once the component is gone the getter gives a zero
 * or clear value and the setter writes nothing. The raw pointer serves only as the tween's target:
 * Tweens::Fade takes it as an argument, while a Tweens::To tween needs SetTarget chained on, or a
 * kill by component would miss it.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

Tween& UITweens::Fade(Graphic* graphic, float to, float duration) {
  Ref<Graphic> g(graphic);
  return Tweens::Fade(
      graphic, [g] { return g ? g->color->a : 0.0f; },
      [g](float a) {
        if (g) g->SetAlpha(a);
      },
      to, duration);
}

// The cast selects the Graphic overload; without it this function would call itself without end.
// Callers can pass an Image pointer knowing only its forward declaration.
Tween& UITweens::Fade(Image* image, float to, float duration) { return Fade(static_cast<Graphic*>(image), to, duration); }

Tween& UITweens::Fade(Text* text, float to, float duration) { return Fade(static_cast<Graphic*>(text), to, duration); }

Tween& UITweens::Fade(CanvasGroup* group, float to, float duration) {
  Ref<CanvasGroup> g(group);
  return Tweens::Fade(
      group, [g] { return g ? g->alpha : 0.0f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      to, duration);
}

Tween& UITweens::ColorTo(Graphic* graphic, Color to, float duration) {
  Ref<Graphic> g(graphic);
  return Tweens::To([g] { return g ? g->color : Color::clear(); },
                    [g](Color c) {
                      // Writes all four channels, alpha included, so a Fade running on the same
                      // graphic would compete with this tween for the alpha.
                      if (g) g->color = c;
                    },
                    to, duration)
      .SetTarget(graphic);
}

Tween& UITweens::FillAmount(Image* image, float to, float duration) {
  Ref<Image> i(image);
  return Tweens::To([i] { return i ? i->fillAmount : 0.0f; },
                    [i](float v) {
                      if (i) i->fillAmount = v;
                    },
                    to, duration)
      .SetTarget(image);
}

Tween& UITweens::AnchorPos(RectTransform* rect, Vector2 to, float duration) {
  Ref<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->anchoredPosition() : Vector2{}; },
                    [r](Vector2 p) {
                      if (r) r->SetAnchoredPosition(p);
                    },
                    to, duration)
      .SetTarget(rect);
}

Tween& UITweens::AnchorPosX(RectTransform* rect, float to, float duration) {
  Ref<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                    [r](float x) {
                      // Takes y afresh at each step instead of capturing it at the start, so an
                      // AnchorPosY tween can run on the same rect at once: with y now at 7,
                      // writing x = 20 gives (20, 7).
                      if (r) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                    },
                    to, duration)
      .SetTarget(rect);
}

Tween& UITweens::AnchorPosY(RectTransform* rect, float to, float duration) {
  Ref<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                    [r](float y) {
                      if (r) r->SetAnchoredPosition({r->anchoredPosition().x, y});
                    },
                    to, duration)
      .SetTarget(rect);
}

Tween& UITweens::SizeDelta(RectTransform* rect, Vector2 to, float duration) {
  Ref<RectTransform> r(rect);
  return Tweens::To([r] { return r ? r->sizeDelta() : Vector2{}; },
                    [r](Vector2 s) {
                      if (r) r->SetSizeDelta(s);
                    },
                    to, duration)
      .SetTarget(rect);
}

}  // namespace Engine
