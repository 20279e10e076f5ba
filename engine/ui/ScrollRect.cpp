/*
 * Moves a content rect by its anchored position in answer to drags, the wheel, inertia and direct
 * calls, and corrects it where it leaves the view's edges. The edge logic works on viewBounds_ and
 * contentBounds_, both in the view's local space. They are cached, so UpdateBounds has to run
 * before CalculateOffset or the normalized positions read them. Drag handlers place the content at
 * once, while LateUpdate measures the drag's speed, then glides or springs back after release.
 * LateUpdate also compares the result with the previous frame and reports a change through
 * onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

REGISTER_COMPONENT(ScrollRect, "Engine.ScrollRect");

namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance dragged past an edge into the smaller distance shown. The result keeps the
// sign and approaches viewSize without reaching it: with a view of 400, a stretch of 100 shows as
// about 48.
float RubberDelta(float overStretching, float viewSize) {
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A damped spring step that approaches the target over roughly smoothTime and carries its speed
// between calls in velocity. dt must be above 0, as the overshoot branch divides by it; LateUpdate
// checks that first.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // The step reached or passed the target: land exactly on it with zero velocity, so the spring
  // doesn't swing to the other side.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return AsRect(transform());
}

// The box around the content's four corners in the view's local space, so a scaled or rotated
// content is measured by the area it covers there. Without a view or content the bounds are empty.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c) return {};
  const Affine2 toView = view->localToWorld().Inverse();
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (const Vector3& corner : c->worldCorners()) {
    const Vector2 p = toView.Apply({corner.x, corner.y});
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  if (!view) return;
  const Rect r = view->rect();
  viewBounds_ = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
  contentBounds_ = ContentBounds();
  RectTransform* c = content.get();
  if (!c) return;
  // Content smaller than the view counts as view-sized, grown away from its pivot, so it
  // rests against the side its pivot is on.
  for (int axis = 0; axis < 2; ++axis) {
    // For a view 400 high and content 100 high with its pivot at the top (1), the excess is 300:
    // min drops by 300 and max stays, so the content rests at the top.
    const float excess = Axis(viewBounds_.size(), axis) - Axis(contentBounds_.size(), axis);
    if (excess <= 0) continue;
    const float pivot = Axis(c->pivot(), axis);
    Axis(contentBounds_.min, axis) -= excess * pivot;
    Axis(contentBounds_.max, axis) += excess * (1 - pivot);
  }
}

// The correction that brings the content back to the view's edges if it were moved by delta; zero
// on an axis that is off or has no gap. With the view at -200..200 and content at -300..300, a
// delta of 150 gives -150..450, which leaves a gap of 50 at the low end, so the result is -50.
// UpdateBounds has made the content at least view-sized, so closing one gap doesn't open another.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float min = Axis(contentBounds_.min, axis) + Axis(delta, axis);
    const float max = Axis(contentBounds_.max, axis) + Axis(delta, axis);
    const float maxOffset = Axis(viewBounds_.max, axis) - max;
    const float minOffset = Axis(viewBounds_.min, axis) - min;
    if (minOffset < -0.001f) {
      Axis(offset, axis) = minOffset;
    } else if (maxOffset > 0.001f) {
      Axis(offset, axis) = maxOffset;
    }
  }
  return offset;
}

// Keeps the current coordinate on an axis that doesn't scroll, so callers may pass a position that
// changes both. The bounds are refreshed after a move because later CalculateOffset calls measure
// from them.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  c->SetAnchoredPosition(position);
  UpdateBounds();
}

float ScrollRect::NormalizedPosition(int axis) {
  UpdateBounds();
  const float contentSize = Axis(contentBounds_.size(), axis), viewSize = Axis(viewBounds_.size(), axis);
  // Nothing is hidden here, and the division below would be by zero or nearly so; the answer is
  // just one end or the other.
  if (contentSize <= viewSize + 0.001f)
    return Axis(viewBounds_.min, axis) > Axis(contentBounds_.min, axis) + 0.001f ? 1.0f : 0.0f;
  // The part hidden before the view's low edge over all that is hidden: content of 1000 in a view
  // of 400, reaching 150 below it, gives 150 / 600 = 0.25.
  return (Axis(viewBounds_.min, axis) - Axis(contentBounds_.min, axis)) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }
Vector2 ScrollRect::normalizedPosition() { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

// The inverse of NormalizedPosition: with 600 hidden, 0.25 puts the content's low edge 150 before
// the view's. The value isn't clamped, and the content is moved directly, so this also works on an
// axis whose scrolling is off. Velocity on the axis is cleared, or a running glide would carry the
// content away from the place just set.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  const float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
  const float wantMin = Axis(viewBounds_.min, axis) - value * hidden;
  Vector2 position = c->anchoredPosition();
  const float shift = wantMin - Axis(contentBounds_.min, axis);
  if (std::fabs(shift) > 0.01f) {
    Axis(position, axis) += shift;
    c->SetAnchoredPosition(position);
  }
  Axis(velocity_, axis) = 0;
  UpdateBounds();
}

// Stops a glide before the drag begins, so old speed doesn't mix into the speed measured for the
// new one.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& d) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // From where the finger went down, so the content stays under it past the drag threshold.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), d.pressPosition, pointerStartLocal_)) return;
  // The content and pointer starts are stored as a pair for OnDrag. dragging_ is set last, so if
  // the point can't be converted, OnDrag ignores the gesture.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& d) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), d.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so the rubber reduction isn't
  // applied again to an already reduced position.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at the edge, which is all Clamped needs. Elastic then gives back
  // part of the stretch: 100 too far has an offset of -100, and subtracting RubberDelta(-100)
  // leaves it about 48 past the edge in a view of 400.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

// velocity_ is kept, so LateUpdate glides on with the speed it measured during the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& d) {
  if (!isActiveAndEnabled() || !content || scrollSensitivity == 0 || dragging_) return;
  UpdateBounds();
  Vector2 delta = d.scrollDelta;
  // A list that scrolls one way only takes either wheel.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal && !vertical) {
    // The sign flips because wheel up must move the content right: a delta.y of 1 becomes a
    // delta.x of -1, and position.x grows by scrollSensitivity.
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = -delta.y;
    delta.y = 0;
  }
  // Wheel up shows what is above (the content moves down) or to the left.
  Vector2 position = content->anchoredPosition();
  position.x += delta.x * -scrollSensitivity;
  position.y += delta.y * -scrollSensitivity;
  // Elastic stops at the edge here too, so the wheel doesn't stretch the content.
  if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    position += CalculateOffset(position - content->anchoredPosition());
  velocity_ = {};
  SetContentAnchoredPosition(position);
}

void ScrollRect::EnsureMask() {
  // Also when the viewport is set after the component was added (code-built views).
  if (RectTransform* view = viewRect(); view && !view->gameObject()->GetComponent<RectMask2D>())
    view->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::Awake() { EnsureMask(); }

// Ends a drag in progress; further OnDrag calls are ignored until a new OnBeginDrag.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  EnsureMask();
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // The spring takes over an axis that is past its edge, starting from the current velocity
        // so a flick runs smoothly into it. Speeds below 1 are cut to 0 so that the movement ends.
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
          float speed = Axis(velocity_, axis);
          Axis(position, axis) = SmoothDamp(Axis(c->anchoredPosition(), axis),
                                            Axis(c->anchoredPosition(), axis) + Axis(offset, axis), speed, elasticity, dt);
          if (std::fabs(speed) < 1) speed = 0;
          Axis(velocity_, axis) = speed;
        } else if (inertia) {
          // The power makes the slowdown independent of frame rate: at a rate of 0.135, a speed of
          // 1000 is 135 after one second, however many frames that took.
          Axis(velocity_, axis) *= std::pow(decelerationRate, dt);
          if (std::fabs(Axis(velocity_, axis)) < 1) Axis(velocity_, axis) = 0;
          Axis(position, axis) += Axis(velocity_, axis) * dt;
        } else {
          Axis(velocity_, axis) = 0;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // prevPosition_ still holds the last frame's position, so this must come before it is
      // updated below. The blend evens out jerky input: at 60 frames a second each measurement
      // weighs about a sixth, and from 0.1 s a frame it replaces the old speed.
      const Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
    }
  }
  // Outside the dt check, so a move made while no time passes is reported too. The previous values
  // are stored before the call, so if a listener moves the content, the next LateUpdate sees it as
  // a new change.
  if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) || c->anchoredPosition() != prevPosition_) {
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical)(
      "movementType", movementType)("elasticity", elasticity)("inertia", inertia)(
      "decelerationRate", decelerationRate)("scrollSensitivity", scrollSensitivity);
}

}  // namespace Engine
