/*
 * Maps collider shapes into body space, drops what Box2D could not handle and creates a fixture
 * for each remaining piece. Every fixture is appended to the caller's list, and rejected shapes or
 * pieces are counted in skipped_. Box2D copies the shape inside CreateFixture, so shapes can live
 * on the stack as long as def_.shape is set anew before each call.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/Box2DLinks.h"
#include "engine/physics/ConvexDecomposition.h"

namespace Engine {

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  const Vector2 s = map_.scale();
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3) gives
  // 1.5.
  const float r = radius * std::max(s.x, s.y);
  const Vector2 c = map_.Apply(center);
  // Written as !(r > 0) so that NaN is rejected along with zero and negative radii.
  if (!(r > 0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
    ++skipped_;
    return;
  }
  b2CircleShape shape;
  shape.m_p = ToB2(c);
  shape.m_radius = r;
  def_.shape = &shape;
  out_.push_back(body_->CreateFixture(&def_));
}

void ShapeBuilder::AddPolygon(const std::vector<Vector2>& points, float edgeRadius) {
  std::vector<Vector2> mapped;
  mapped.reserve(points.size());
  for (Vector2 p : points) mapped.push_back(map_.Apply(p));
  const Vector2 s = map_.scale();
  // The rounding is added to Box2D's own polygon skin; a negative edge radius counts as none.
  const float radius = b2_polygonRadius + std::max(edgeRadius, 0.0f) * std::max(s.x, s.y);
  auto pieces = ConvexDecomposition::Decompose(mapped, b2_maxPolygonVertices);
  if (pieces.empty()) ++skipped_;
  for (auto& piece : pieces) AddPiece(piece, radius);
}

void ShapeBuilder::AddPiece(const std::vector<Vector2>& bodyPoints, float radius) {
  // Box2D welds points closer than half a slop and asserts on slivers: keep clear of both.
  std::vector<Vector2> pts = ConvexDecomposition::Clean(bodyPoints, b2_linearSlop);
  // The signed area also rejects a piece wound clockwise, whose area is negative.
  if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices) ||
      ConvexDecomposition::SignedArea(pts) < b2_linearSlop * b2_linearSlop) {
    ++skipped_;
    return;
  }
  b2Vec2 verts[b2_maxPolygonVertices];
  for (size_t i = 0; i < pts.size(); ++i) verts[i] = ToB2(pts[i]);
  b2PolygonShape shape;
  shape.Set(verts, static_cast<int32>(pts.size()));
  shape.m_radius = radius;
  def_.shape = &shape;
  out_.push_back(body_->CreateFixture(&def_));
}

void ShapeBuilder::AddChain(const std::vector<Vector2>& points) {
  std::vector<b2Vec2> verts;
  verts.reserve(points.size());
  for (Vector2 p : points) {
    Vector2 m = map_.Apply(p);
    if (!std::isfinite(m.x) || !std::isfinite(m.y)) continue;
    // Box2D needs neighbouring chain points more than a slop apart.
    if (!verts.empty() && b2DistanceSquared(verts.back(), ToB2(m)) <= b2_linearSlop * b2_linearSlop) continue;
    verts.push_back(ToB2(m));
  }
  if (verts.size() < 2) {
    ++skipped_;
    return;
  }
  // Only the two ends decide the direction; a line whose ends share the same x keeps its order.
  if (verts.front().x < verts.back().x) std::reverse(verts.begin(), verts.end());
  const size_t n = verts.size();
  // Ghost points continue the end segments, so the ends meet bodies smoothly.
  const b2Vec2 prev = verts[0] + (verts[0] - verts[1]);
  const b2Vec2 next = verts[n - 1] + (verts[n - 1] - verts[n - 2]);
  b2ChainShape shape;
  shape.CreateChain(verts.data(), static_cast<int32>(n), prev, next);
  def_.shape = &shape;
  out_.push_back(body_->CreateFixture(&def_));
}

}  // namespace Engine
