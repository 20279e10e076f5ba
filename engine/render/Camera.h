#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/Affine2.h"

namespace Engine {

// An orthographic camera. It looks along +z from its transform's position, turned by
// its z angle; it sees 2 * orthographicSize world units from bottom to top.
// Screen points are output pixels with the origin at the bottom left, y up (like
// Input's pointers); viewport points run 0..1 over the view. The z of a screen or
// viewport point is the distance in front of the camera.
class Camera : public Behaviour {
 public:
  float orthographicSize = 5;  // half the view's height, in world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = -1;            // kept for scenes; the world is drawn by the main camera
  LayerMask cullingMask;       // layers it draws; all by default
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; null
  // when there is none.
  static Camera* main();
  // Enabled cameras in creation order.
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return true; }
  // Width over height: the output's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0; }
  // The output's size in pixels (the runtime's renderer, else 1280 x 720).
  int pixelWidth() const;
  int pixelHeight() const;
  float pixelsPerUnit() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // The same for this camera's view at another width over height than the output's: a
  // place that must not depend on the window's shape.
  Vector3 ViewportToWorldPoint(Vector3 viewport, float aspect) const;
  // The world box holding the whole view (wider than the view when the camera is turned).
  Rect viewBounds() const;

  // World to viewport, and world to the renderer's pixels (origin top left, y down).
  Affine2 WorldToViewportMatrix() const;
  Affine2 WorldToRendererPixels() const;

  unsigned long long creationSequence() const { return sequence_; }

  Camera();
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& fields) override;

 private:
  // The view of the last frame, kept while the camera's pose, size and aspect are those
  // it was worked out for: a camera at rest is asked for it many times a frame.
  struct ViewCache {
    bool valid = false;
    unsigned long long version = 0;
    float halfHeight = 0, aspect = 0;
    Affine2 worldToViewport;
    bool haveBounds = false;
    Rect bounds;
  };
  const ViewCache& View() const;
  Affine2 WorldToViewportAt(float halfHeight, float aspect) const;

  float aspectOverride_ = 0;
  unsigned long long sequence_;
  mutable ViewCache view_;
  struct TurnCache {
    bool valid = false;
    std::uint32_t bits = 0;
    Affine2 matrix;
  };
  mutable TurnCache turn_;
};

}  // namespace Engine
