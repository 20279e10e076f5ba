/*
 * Builds triangle lists for UI graphics: corners go into a small fixed polygon, which may be cut
 * by half-planes and is appended to the mesh as a fan.
 */
#include "engine/ui/UIMesh.h"

namespace Engine {

void UIMesh::Clear() {
  texture = 0;
  pixelSnap = false;
  snapVertex = 0;
  keep = true;
  vertices.clear();
  indices.clear();
}

UIPolygon UIMesh::QuadPolygon(Rect r, Color color, Rect uv) {
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  UIPolygon quad;
  // v runs against y: the bottom corners take v1, the top ones v0.
  quad.Add({{r.xMin(), r.yMin()}, color, {u0, v1}});
  quad.Add({{r.xMin(), r.yMax()}, color, {u0, v0}});
  quad.Add({{r.xMax(), r.yMax()}, color, {u1, v0}});
  quad.Add({{r.xMax(), r.yMin()}, color, {u1, v1}});
  return quad;
}

void UIMesh::AddQuad(Rect r, Color color, Rect uv) {
  const UIPolygon quad = QuadPolygon(r, color, uv);
  AddPolygon(quad.view());
}

void UIMesh::AddPolygon(std::span<const UIVertex> polygon) {
  if (polygon.size() < 3) return;
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), polygon.begin(), polygon.end());
  // A fan round the first vertex: four corners give 0 1 2 and 0 2 3, offset by the vertices
  // already held.
  for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

UIPolygon UIMesh::ClipPolygon(std::span<const UIVertex> polygon, Vector2 point, Vector2 normal) {
  UIPolygon out;
  const size_t n = polygon.size();
  if (n == 0) return out;
  auto side = [&](const UIVertex& v) { return Vector2::Dot(v.position - point, normal); };
  for (size_t i = 0; i < n; ++i) {
    const UIVertex& a = polygon[i];
    const UIVertex& b = polygon[(i + 1) % n];
    const float da = side(a), db = side(b);
    if (da >= 0) out.Add(a);
    if ((da >= 0) != (db >= 0)) {
      // The sides differ here, so da - db is not zero: with da 3 and db -1, t is 0.75 and the new
      // vertex lies three quarters of the way to b.
      const float t = da / (da - db);
      out.Add({Vector2::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t),
                     Vector2::Lerp(a.uv, b.uv, t)});
    }
  }
  return out;
}

}  // namespace Engine
