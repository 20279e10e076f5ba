/*
 * Turns world points into viewport, screen and renderer pixel points and back, for an orthographic
 * view. The point conversions go through one affine matrix built from the transform,
 * orthographicSize and the aspect; View() keeps the last one and rebuilds it when one of those
 * inputs changes, and viewBounds() hangs its box on the same cache. The camera joins the
 * WorldRenderer's list when enabled and leaves it when disabled, and the static lookups read that
 * list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

namespace Engine {

REGISTER_COMPONENT(Camera, "Engine.Camera");

namespace {
unsigned long long g_cameraSequence = 0;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
}  // namespace

// Counts up before use, so the first camera gets 1 and a later one always has a higher number.
Camera::Camera() : sequence_(++g_cameraSequence) {}

Camera* Camera::main() {
  auto* world = Runtime::Get().FindSubsystem<WorldRenderer>();
  return world ? world->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* world = Runtime::Get().FindSubsystem<WorldRenderer>();
  return world ? world->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { Runtime::Get().GetSubsystem<WorldRenderer>().AddCamera(this); }

void Camera::OnDisable() {
  // The world renderer may be absent here, for which there is nothing to leave.
  if (auto* world = Runtime::Get().FindSubsystem<WorldRenderer>()) world->RemoveCamera(this);
}

int Camera::pixelWidth() const {
  Renderer* r = Runtime::Get().renderer();
  // At least 1, so that aspect() never divides by a zero height and ScreenToWorldPoint never by a
  // zero size.
  return r ? std::max(1, r->width()) : kDefaultWidth;
}

int Camera::pixelHeight() const {
  Renderer* r = Runtime::Get().renderer();
  return r ? std::max(1, r->height()) : kDefaultHeight;
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::pixelsPerUnit() const {
  // With 720 pixels and a size of 5 this is 720 / 10 = 72. The floor of 1e-4 keeps a zero or
  // negative size from dividing by zero or flipping the view.
  return static_cast<float>(pixelHeight()) / (2 * std::max(orthographicSize, 1e-4f));
}

const Camera::ViewCache& Camera::View() const {
  const unsigned long long version = transform()->version();
  const float halfHeight = std::max(orthographicSize, 1e-4f);
  const float a = aspect();
  // Exact compares: the cache only stands in for the very same inputs.
  auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
  // The cached aspect covers both a resized output and SetAspect, so neither has to clear the
  // cache.
  if (view_.valid && view_.version == version && same(view_.halfHeight, halfHeight) && same(view_.aspect, a)) return view_;
  view_.worldToViewport = WorldToViewportAt(halfHeight, a);
  view_.valid = true;
  view_.version = version;
  view_.halfHeight = halfHeight;
  view_.aspect = a;
  // The box belongs to the matrix just replaced; viewBounds() works it out again when next asked.
  view_.haveBounds = false;
  return view_;
}

Affine2 Camera::WorldToViewportAt(float halfHeight, float aspect) const {
  const Vector3 p = transform()->position();
  const float halfWidth = halfHeight * std::max(aspect, 1e-4f);
  // The turn is kept for the angle's exact bits: a following camera moves every frame but
  // seldom turns, and the cosine and sine are the costly part.
  const float angle = -transform()->eulerZ();
  if (!turn_.valid || std::bit_cast<std::uint32_t>(angle) != turn_.bits)
    turn_ = {true, std::bit_cast<std::uint32_t>(angle), Affine2::Rotate(angle)};
  // Applied from right to left: move the camera to the origin, undo its turn, scale the view to a
  // unit square, then shift its centre to 0.5, 0.5. With a half height of 5, a point 5 units above
  // an unturned camera gives 5 * 0.1 + 0.5 = 1, the top edge.
  return Affine2::Translate({0.5f, 0.5f}) * Affine2::Scale({0.5f / halfWidth, 0.5f / halfHeight}) * turn_.matrix *
         Affine2::Translate({-p.x, -p.y});
}

Affine2 Camera::WorldToViewportMatrix() const { return View().worldToViewport; }

Affine2 Camera::WorldToRendererPixels() const {
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Scales to pixels and flips y: at a height of 720, viewport y 1 lands on row 0 and y 0 on 720.
  return Affine2{w, 0, 0, -h, 0, h} * WorldToViewportMatrix();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector2 v = WorldToViewportMatrix().Apply({world.x, world.y});
  return {v.x, v.y, world.z - transform()->position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 w = WorldToViewportMatrix().Inverse().Apply({viewport.x, viewport.y});
  return {w.x, w.y, transform()->position().z + viewport.z};
}

// Builds its matrix directly instead of through View(), so asking at another aspect does not push
// the output's own view out of the cache. The turn cache is still shared, as it does not depend on
// the aspect.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport, float aspect) const {
  const Vector2 w =
      WorldToViewportAt(std::max(orthographicSize, 1e-4f), aspect).Inverse().Apply({viewport.x, viewport.y});
  return {w.x, w.y, transform()->position().z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Rect Camera::viewBounds() const {
  const ViewCache& view = View();
  // `view` refers to view_ itself, so the box stored here is seen through both. All four corners
  // are needed because a turned view's extremes may lie at any of them.
  if (!view.haveBounds) {
    const Affine2 toWorld = view.worldToViewport.Inverse();
    view_.bounds =
        Rect::Enclosing({toWorld.Apply({0, 0}), toWorld.Apply({1, 0}), toWorld.Apply({0, 1}), toWorld.Apply({1, 1})});
    view_.haveBounds = true;
  }
  return view_.bounds;
}

void Camera::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("orthographicSize", orthographicSize)("backgroundColor", backgroundColor)("depth", depth);
  fields("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane);
  // A mask is a number, or a list of layer names in files written by hand.
  auto& data = fields.data();
  // Unknown names and entries that are not text are logged and skipped while the rest still count;
  // an empty list gives a mask with no layers.
  if (fields.reading() && data.contains("cullingMask") && data["cullingMask"].is_array()) {
    unsigned int bits = 0;
    for (const auto& name : data["cullingMask"]) {
      int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
      if (layer >= 0) {
        bits |= 1u << layer;
      } else {
        Debug::LogWarning(fields.context().Source() + ": the camera's cullingMask names an unknown layer " + name.dump());
      }
    }
    cullingMask = LayerMask(bits);
  } else {
    // Starts from the current mask, so that writing puts out the value in use.
    unsigned int bits = cullingMask.value();
    fields("cullingMask", bits);
    cullingMask = LayerMask(bits);
  }
}

}  // namespace Engine
