#pragma once
#include <array>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Affine2.h"

namespace Engine {

// A UI rectangle placed by anchors in its parent rectangle.
//
// The model: the rect's size is (anchorMax - anchorMin) * parent size + sizeDelta, and its
// pivot sits at the anchor reference point (the anchors' box, interpolated by the pivot)
// plus anchoredPosition. The Transform's localPosition is that pivot point in the parent's
// local space (whose origin is the parent's pivot), and the two are kept in step both
// ways: setting anchoredPosition moves localPosition, and anything that moves the
// Transform (tweens, SetPosition) updates anchoredPosition. When a parent's rectangle
// changes (window resize, layout), its children keep their anchoredPosition and their
// localPosition follows.
//
// Under a screen-space canvas, world space is window pixels with the origin at the bottom
// left, the same space as Input's pointer positions.
class RectTransform : public Transform {
 public:
  RectTransform() { isRect_ = true; }
  enum class Edge { Left, Right, Top, Bottom };
  enum class Axis { Horizontal, Vertical };

  // A new UI object (under `parent` when given, keeping its local values).
  static RectTransform* Create(std::string name, Transform* parent = nullptr);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // The lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space: its origin is the pivot.
  Rect rect() const { return rectStamp_ == clock_ ? rect_ : WorkOutRect(); }
  Vector2 size() const;
  // Bottom left, top left, top right, bottom right, in world space.
  void GetWorldCorners(Vector3 corners[4]) const;
  std::array<Vector3, 4> worldCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect worldRect() const;
  // Local rect space to world space.
  Affine2 localToWorld() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rect to one edge of its parent, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Anchors stretched over the whole parent with no offsets.
  void Stretch();

  RectTransform* parentRectTransform() const;
  // Re-applies anchoredPosition against the parent's current rectangle, down the tree.
  void RefreshPlacement();
  // Every rect works its rect() out again (a size or anchor changed somewhere).
  static void RectsChanged();
  // Moves on with every such change.
  static unsigned long long rectClock() { return clock_; }
  // Moves on when the anchors, pivot or size of this rect, a rect above it or a rect
  // below it change (or one of them gets another parent): while it holds, no rect size
  // in its subtree changed, whatever happened elsewhere.
  unsigned long long shapesAround() const;
  // Bumped whenever any rect's transform moves; with Transform::worldTouches(), nothing
  // anywhere moved while both hold.
  static unsigned long long rectTouches();

  void Describe(Fields& fields) override;

 protected:
  void OnTransformChanged() override;

 private:
  Rect ParentRect() const;
  Rect WorkOutRect() const;  // rect() after a rect changed somewhere
  Vector2 AnchorReference(const Rect& parentRect) const;
  void ApplyAnchoredPosition();
  void PlaceChildren();
  void Changed();  // own rectangle changed: self and children follow
  void Reshaped();  // own anchors, pivot, size or parent changed

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  bool syncing_ = false;
  mutable Rect rect_;
  mutable unsigned long long rectStamp_ = 0;
  static inline unsigned long long clock_ = 1;  // moves on with every size or anchor change anywhere
  unsigned long long shape_ = 0;       // when its own shape last changed, on shapeClock_
  unsigned long long shapeBelow_ = 0;  // the latest shape_ of it and all below it
  static inline unsigned long long shapeClock_ = 0;
  const Transform* placedIn_ = nullptr;  // the parent rect() was last worked out under
  mutable Affine2 world_;                 // localToWorld() as of the chain's version `worldKey_ - 1`
  mutable unsigned long long worldKey_ = 0;
};

// The transform as a UI rect, or null: per-frame paths ask this instead of casting.
inline RectTransform* AsRect(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
inline const RectTransform* AsRect(const Transform* t) {
  return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace Engine
