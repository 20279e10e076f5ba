#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A vertex in a rect's local space (y up).
struct UIVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// A convex polygon of a few vertices, held without the heap: a quad cut by a few
// half-planes (each cut adds at most one vertex).
struct UIPolygon {
  static constexpr size_t kMaxVertices = 12;
  std::array<UIVertex, kMaxVertices> vertices;
  size_t count = 0;
  void Add(const UIVertex& v) {
    if (count < kMaxVertices) vertices[count++] = v;
  }
  std::span<const UIVertex> view() const { return {vertices.data(), count}; }
  size_t size() const { return count; }
};

// What one graphic draws: triangles in its rect's local space over one texture.
class UIMesh {
 public:
  TextureId texture = 0;
  // Moves the whole mesh to whole window pixels after placing it (crisp text).
  bool pixelSnap = false;
  // The vertex that lands on a whole pixel when snapping (effects put copies before it).
  int snapVertex = 0;
  // False: this mesh is for this frame only (a stand-in texture), build it again next.
  bool keep = true;
  std::vector<UIVertex> vertices;
  std::vector<int> indices;

  void Clear();
  bool empty() const { return indices.empty(); }
  // `uv` is in texture space with y down: (uv.x, uv.y) is the top-left texel corner.
  void AddQuad(Rect r, Color color, Rect uv = {0, 0, 1, 1});
  // A convex polygon, as a fan.
  void AddPolygon(std::span<const UIVertex> polygon);

  // The four corners of a quad as a polygon (bottom left, top left, top right, bottom right).
  static UIPolygon QuadPolygon(Rect r, Color color, Rect uv = {0, 0, 1, 1});
  // Keeps the part of a convex polygon where dot(p - point, normal) >= 0; colours and
  // texture coordinates are interpolated along cut edges.
  static UIPolygon ClipPolygon(std::span<const UIVertex> polygon, Vector2 point, Vector2 normal);
};

}  // namespace Engine
