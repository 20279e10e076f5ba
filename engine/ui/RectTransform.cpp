/*
 * Computes a rect's size and pivot position from its parent and pushes changes down the tree.
 * Setters store their values, then stamp the change, move this Transform where needed and re-place
 * the rects below. Sizes are pulled rather than pushed: rect() compares its stamp with the shared
 * clock_ and asks the parent's rect() when stale. Moves made directly on the Transform come back
 * through OnTransformChanged, with syncing_ separating them from moves made here.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

REGISTER_COMPONENT(RectTransform, "RectTransform");

// The name passed to ReplaceTransform must be the one registered above, because the cast result is
// dereferenced unchecked. The transform is fetched after the replacement, as the one before it is
// a different object.
RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name));
  go->ReplaceTransform("RectTransform");
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  Runtime::Get().RefreshComponent(*rt);
  if (parent) rt->SetParent(parent, false);
  return rt;
}

RectTransform* RectTransform::parentRectTransform() const { return AsRect(parent()); }

namespace {
// Bumped by every change that can move any rect's size or its origin in local space: a
// size, anchor or pivot that changes, or a rect that changes parents. Rects keep their
// rect() until it moves on, so a screen at rest does not work its sizes out again.
unsigned long long g_rectTouches = 0;
}  // namespace

void RectTransform::RectsChanged() { ++clock_; }
unsigned long long RectTransform::rectTouches() { return g_rectTouches; }

// Without a parent rect the size is zero, so the anchors contribute nothing and sizeDelta_ alone
// is the size.
Rect RectTransform::ParentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Vector2 RectTransform::size() const { return rect().size(); }

// Recurses upwards through ParentRect() until it meets a rect with a current stamp or no parent
// rect. In an 800x600 parent, anchors (0,0)-(1,1), sizeDelta (-20,-20) and a centred pivot give
// 780x580 with its corner at (-390,-290).
Rect RectTransform::WorkOutRect() const {
  Vector2 ps = ParentRect().size();
  Vector2 s{(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
  rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  // Current until clock_ moves. Stamps start at 0 and the clock at 1, so the first rect() call
  // computes.
  rectStamp_ = clock_;
  return rect_;
}

// A parent 200 wide with a centred pivot has pr.x = -100; anchors 0 to 1 and a pivot of 0.25 then
// give x = -100 + 0.25 * 200 = -50.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

void RectTransform::ApplyAnchoredPosition() {
  Vector2 ref = AnchorReference(ParentRect());
  Vector3 lp = localPosition();
  Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  if (want == lp) return;
  // Keeps OnTransformChanged from deriving anchoredPosition_ back from the position just computed
  // from it, which would let rounding creep in.
  syncing_ = true;
  SetLocalPosition(want);
  syncing_ = false;
}

// Goes down even when a child itself did not move, since a stretched child may have changed size
// and so shifted its own children's anchors. The descent ends at children that are not rects.
void RectTransform::PlaceChildren() {
  for (int i = 0; i < childCount(); ++i)
    if (auto* child = AsRect(GetChild(i))) {
      child->ApplyAnchoredPosition();
      child->PlaceChildren();
    }
}

// Invalidates cached rects first, then stamps this rect and raises shapeBelow_ on it and its rect
// ancestors. Plain Transforms in between are skipped without ending the walk.
void RectTransform::Reshaped() {
  RectsChanged();
  shape_ = ++shapeClock_;
  for (Transform* t = this; t; t = t->parent())
    if (RectTransform* r = AsRect(t)) r->shapeBelow_ = shape_;
}

// Takes the subtree's latest stamp from shapeBelow_ but only shape_ from ancestors; their
// shapeBelow_ would also react to siblings, which cannot alter sizes here.
unsigned long long RectTransform::shapesAround() const {
  unsigned long long v = shapeBelow_;
  for (const Transform* t = parent(); t; t = t->parent())
    if (const RectTransform* r = AsRect(t)) v = std::max(v, r->shape_);
  return v;
}

void RectTransform::Changed() {
  Reshaped();
  ApplyAnchoredPosition();
  PlaceChildren();
}

void RectTransform::RefreshPlacement() { Changed(); }

void RectTransform::OnTransformChanged() {
  ++g_rectTouches;
  // A new parent can change a stretched rect's size, so it counts as a reshape even while syncing_
  // is set.
  if (parent() != placedIn_) {
    placedIn_ = parent();
    Reshaped();
  }
  if (syncing_) return;
  // Something moved the Transform itself (a tween, SetPosition, a new parent).
  Vector2 ref = AnchorReference(ParentRect());
  Vector3 lp = localPosition();
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  ApplyAnchoredPosition();
}

// The pivot's place depends on the anchors, the pivot and the parent, not on this rect's size, so
// only the children need placing again.
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Reshaped();
  PlaceChildren();
}

// Moves the lower-left corner while the opposite one stays. With pivot 0.5, size 100 and position
// 0, moving offsetMin from -50 to -70 gives size 120 and position -10, so offsetMax is still -10 +
// 60 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Changed();
}

// Solves the size formula for sizeDelta: in a parent 800 wide with anchors 0 to 1, a width of 300
// needs -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Vector2 ps = ParentRect().size();
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal) {
    d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
  } else {
    d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(d);
}

// Both anchors collapse onto the edge, and the position is measured from there to the pivot. For
// inset 10, size 100 and pivot 0.5 that is 60 from the left edge or -60 from the right one.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
  float& minA = vertical ? amin.y : amin.x;
  float& maxA = vertical ? amax.y : amax.x;
  float& sizeA = vertical ? sd.y : sd.x;
  float& posA = vertical ? ap.y : ap.x;
  const float pivotA = vertical ? pivot_.y : pivot_.x;
  minA = anchor;
  maxA = anchor;
  sizeA = s;
  posA = end ? -inset - s * (1 - pivotA) : inset + s * pivotA;
  // Layout sets every cell again each pass; a cell that stays put changes nothing.
  if (amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_) {
    // The parent's rectangle may have changed even though these values did not, so placement is
    // still applied, just without invalidating any sizes.
    ApplyAnchoredPosition();
    PlaceChildren();
    return;
  }
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  anchoredPosition_ = ap;
  Changed();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Changed();
}

Affine2 RectTransform::localToWorld() const {
  // Kept while nothing in the chain moved: asked for every graphic drawn again.
  const unsigned long long key = version() + 1;
  if (worldKey_ == key) return world_;
  // Composed level by level (not from differences of transformed points) so that large
  // window coordinates keep their precision.
  Affine2 m;
  for (const Transform* t = this; t; t = t->parent()) {
    const Vector3 p = t->localPosition(), s = t->localScale();
    const float angle = t->localEulerZ();
    Affine2 local = Affine2::Translate({p.x, p.y});
    if (angle != 0) local = local * Affine2::Rotate(angle);
    local = local * Affine2::Scale({s.x, s.y});
    // Walking upwards, each ancestor multiplies from the left, so points go through this rect's
    // own transform first.
    m = local * m;
  }
  world_ = m;
  worldKey_ = key;
  return m;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = rect();
  Affine2 m = localToWorld();
  const Vector2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  float z = position().z;
  for (int i = 0; i < 4; ++i) {
    Vector2 w = m.Apply(local[i]);
    corners[i] = {w.x, w.y, z};
  }
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  std::array<Vector3, 4> c;
  GetWorldCorners(c.data());
  return c;
}

Rect RectTransform::worldRect() const {
  return Rect::Enclosing(worldCorners());
}

void RectTransform::Describe(Fields& fields) {
  // Reading the base fields can move the Transform, and OnTransformChanged would then overwrite
  // anchoredPosition_ using anchors not yet read.
  const Vector2 kept = anchoredPosition_;
  Transform::Describe(fields);
  fields("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("sizeDelta", sizeDelta_);
  if (fields.writing()) {
    fields("anchoredPosition", anchoredPosition_);
    return;
  }
  // Reading: in files a rect's "position" is its anchoredPosition (x, y; z is kept),
  // so that it means the same whatever the parent's size when the file is read.
  anchoredPosition_ = kept;
  if (fields.has("anchoredPosition")) {
    fields("anchoredPosition", anchoredPosition_);
  } else if (fields.has("position")) {
    Vector3 lp = localPosition();
    anchoredPosition_ = {lp.x, lp.y};
  }
  // Runs once all values are in, replacing the raw position from the file with one computed from
  // the anchors.
  Changed();
}

}  // namespace Engine
