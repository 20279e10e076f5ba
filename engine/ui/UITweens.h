#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

// Tweens of UI properties, built on Tweens::To/Fade: each targets the component, so
// Tweens::Kill(component) stops it and it ends quietly when the component is destroyed.
// Moving a RectTransform with the ordinary transform tweens works as well: its
// anchoredPosition follows its localPosition.
class UITweens {
 public:
  // Opacity (colour alpha) of a graphic; text fades cost no new rasterising.
  static Tween& Fade(Graphic* graphic, float to, float duration);
  static Tween& Fade(Image* image, float to, float duration);
  static Tween& Fade(Text* text, float to, float duration);
  // A canvas group's alpha: fades a whole panel.
  static Tween& Fade(CanvasGroup* group, float to, float duration);
  static Tween& ColorTo(Graphic* graphic, Color to, float duration);
  static Tween& FillAmount(Image* image, float to, float duration);
  static Tween& AnchorPos(RectTransform* rect, Vector2 to, float duration);
  static Tween& AnchorPosX(RectTransform* rect, float to, float duration);
  static Tween& AnchorPosY(RectTransform* rect, float to, float duration);
  static Tween& SizeDelta(RectTransform* rect, Vector2 to, float duration);
};

}  // namespace Engine
