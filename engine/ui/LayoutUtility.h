#pragma once

namespace Engine {

class ILayoutElement;
class RectTransform;

// What the layout elements of a rect's object say about its size (axis 0 = width,
// 1 = height). The highest-priority element with an opinion wins; preferred is never
// below min.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
  // A child that layout groups skip (a LayoutElement with ignoreLayout).
  static bool IgnoresLayout(const RectTransform* rect);

  static float GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&), float fallback);

  // All of the above at once (one walk over the elements), the same values.
  struct Sizes {
    float min[2] = {0, 0};
    float preferred[2] = {0, 0};
    float flexible[2] = {0, 0};
  };
  static Sizes GetSizes(const RectTransform* rect);
};

}  // namespace Engine
