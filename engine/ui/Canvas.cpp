/*
 * Fits a root canvas to the window and keeps it registered with the UI event system while enabled.
 * OnEnable takes an order number, registers, then fits at once. FitToScreen compares its record of
 * the last fit with the present state and returns early if they agree; otherwise it sizes the
 * rectangle in canvas units and scales it back up to window pixels.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

REGISTER_COMPONENT(Canvas, "Engine.Canvas");

namespace {
// The tolerance is a thousandth of b but at least 0.001, so it still works around zero; for b =
// 960 it is 0.96.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(b)); }
}  // namespace

RectTransform* Canvas::rectTransform() const { return AsRect(transform()); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on after a hit, so the topmost canvas wins over nested ones in between.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::FitToScreen(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) {
    if (!warned_) Debug::LogWarning("Canvas on " + name() + " needs a RectTransform; it is not drawn");
    warned_ = true;
    return;
  }
  if (!isRootCanvas() || screen.x <= 0 || screen.y <= 0) return;
  // Asked twice a frame: a canvas that has not moved since it was fitted to this window,
  // with its scaler as it was, still fits (the tree says which scaler there is).
  const unsigned long long tree = transform()->treeVersion();
  if (fit_.tree != tree) {
    fit_.tree = tree;
    fit_.scaler = GetComponent<CanvasScaler>();
    fit_.valid = false;
  }
  // A disabled scaler counts as none: scale 1 and version 0.
  CanvasScaler* scaler = fit_.scaler && fit_.scaler->enabled() ? fit_.scaler : nullptr;
  const std::uint64_t scalerVersion = scaler ? scaler->changeVersion() : 0;
  if (fit_.valid && fit_.screen == screen && fit_.scalerVersion == scalerVersion && fit_.version == rt->version() &&
      rt->anchorMin() == Vector2{} && rt->anchorMax() == Vector2{} && rt->pivot() == Vector2{0.5f, 0.5f} &&
      rt->sizeDelta() == fit_.size)
    return;
  const float s = scaler ? scaler->ComputeScaleFactor(screen) : 1.0f;
  scaleFactor_ = s;
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // At 1920 x 1080 with s = 1.5 the rectangle is 1280 x 720 units.
  rt->SetSizeDelta({screen.x / s, screen.y / s});
  // The canvas's world space is window pixels: centred on the window, scaled by s,
  // whatever plain transforms it hangs under.
  Transform* parent = rt->parent();
  Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
  // Divides out the parent's scale: s = 1.5 under a parent scaled by 2 gives 0.75. A zero parent
  // scale is replaced by 1 to avoid dividing by zero.
  Vector3 wantScale{s / (ps.x == 0 ? 1 : ps.x), s / (ps.y == 0 ? 1 : ps.y), 1};
  Vector3 ls = rt->localScale();
  if (!Near(ls.x, wantScale.x) || !Near(ls.y, wantScale.y)) rt->SetLocalScale(wantScale);
  if (!Near(rt->eulerZ(), 0)) rt->SetEulerZ(0);
  Vector3 pos = rt->position();
  Vector3 want{screen.x / 2, screen.y / 2, pos.z};
  if (!Near(pos.x, want.x) || !Near(pos.y, want.y)) rt->SetPosition(want);
  fit_.valid = true;
  fit_.screen = screen;
  fit_.scalerVersion = scalerVersion;
  // Read after the writes above; an earlier reading would make this fit's own changes look like
  // movement.
  fit_.version = rt->version();
  fit_.size = rt->sizeDelta();
}

void Canvas::OnEnable() {
  UIEventSystem& system = UIEventSystem::Get();
  enableOrder_ = system.NextCanvasOrder();
  system.AddCanvas(this);
  FitToScreen(system.screenSize());
}

void Canvas::OnDisable() {
  // Find may give null, in which case there is no list to leave.
  if (UIEventSystem* system = UIEventSystem::Find()) system->RemoveCanvas(this);
}

void Canvas::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("renderMode", renderMode)("sortingOrder", sortingOrder);
}

}  // namespace Engine
