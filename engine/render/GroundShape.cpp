#include "engine/render/GroundShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/WorldView.h"

namespace Engine {

REGISTER_COMPONENT(GroundShape, "Engine.GroundShape");

namespace {

// Down into the ground from the line at point i: the mean of the neighbouring segments'
// normals, stretched so that the band keeps its width at corners. The ends go straight
// down so that pieces meeting there agree.
Vector2 InwardOffset(const std::vector<Vector2>& p, size_t i, float width) {
  const size_t n = p.size();
  if (i == 0 || i + 1 >= n) return {0, -width};
  auto normal = [](Vector2 a, Vector2 b) {
    Vector2 t = (b - a).normalized();
    return Vector2{t.y, -t.x};
  };
  const Vector2 na = normal(p[i - 1], p[i]), nb = normal(p[i], p[i + 1]);
  Vector2 m = (na + nb).normalized();
  if (m.sqrMagnitude() == 0) m = na.sqrMagnitude() > 0 ? na : Vector2{0, -1};
  const float cosine = std::max(Vector2::Dot(m, na), 0.5f);
  return m * (width / cosine);
}

void AddQuad(std::vector<int>& out, int a, int b, int c, int d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

void GroundShape::Awake() {
  if (!controlPoints.empty()) points = SmoothPoints(controlPoints, samplesPerSegment);
  CheckPoints();
  ApplyCollider();
}

void GroundShape::SetPoints(std::vector<Vector2> newPoints) {
  points = std::move(newPoints);
  ++pointsRevision_;
  MarkBoundsDirty();
  CheckPoints();
  ApplyCollider();
}

void GroundShape::CheckPoints() const {
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i].x < points[i - 1].x) {
      Debug::LogWarning("GroundShape on \"" + gameObject()->name() + "\": point " + std::to_string(i) +
                        " lies left of the one before it; the line must run left to right");
      return;
    }
}

void GroundShape::ApplyCollider() {
  auto* collider = GetComponent<EdgeCollider2D>();
  if (!collider && makeCollider) collider = gameObject()->AddComponent<EdgeCollider2D>();
  if (collider && points.size() >= 2) collider->SetPoints(points);
}

float GroundShape::HeightAt(float x) const {
  if (points.empty()) return 0;
  if (x <= points.front().x) return points.front().y;
  if (x >= points.back().x) return points.back().y;
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1], b = points[i];
    if (x <= b.x && x >= a.x) {
      if (b.x == a.x) return std::max(a.y, b.y);
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return points.back().y;
}

float GroundShape::bottom() const {
  float lowest = 0;
  for (size_t i = 0; i < points.size(); ++i) lowest = i == 0 ? points[i].y : std::min(lowest, points[i].y);
  return lowest - std::max(depth, 0.0f);
}

GroundShape::Mesh GroundShape::BuildMesh(float seamOverlap, float fringeWidth) const {
  Mesh mesh;
  const size_t n = points.size();
  if (n < 2) return mesh;
  const float base = bottom();
  const float d = std::max(depth, 0.0f);

  // Every strip reaches `seamOverlap` past the ends along the end segments, so a piece
  // drawn after its neighbour covers the seam with the same colours the neighbour has there.
  std::vector<Vector2> top(points);
  if (seamOverlap > 0) {
    auto extend = [seamOverlap](Vector2 end, Vector2 inner) {
      float dx = end.x - inner.x;
      float slope = dx != 0 ? (end.y - inner.y) / dx : 0.0f;
      float step = dx >= 0 ? seamOverlap : -seamOverlap;
      return Vector2{end.x + step, end.y + slope * step};
    };
    top.front() = extend(points[0], points[1]);
    top.back() = extend(points[n - 1], points[n - 2]);
  }
  // The fill: for each point a column of three vertices: the line, `depth` under it
  // (where the gradient ends), and the bottom. Its colours depend only on the depth
  // under the line, so neighbouring pieces match where they meet.
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = top[i];
    const float mid = std::max(p.y - d, base);
    mesh.positions.insert(mesh.positions.end(), {p, {p.x, mid}, {p.x, base}});
    mesh.colors.insert(mesh.colors.end(), {fillColor, d > 0 ? fillColorBottom : fillColor, d > 0 ? fillColorBottom : fillColor});
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const int a = static_cast<int>(i * 3), b = static_cast<int>((i + 1) * 3);
    AddQuad(mesh.fill, a, b, b + 1, a + 1);
    AddQuad(mesh.fill, a + 1, b + 1, b + 2, a + 2);
  }

  // The band along the top, and the fringe: a strip above the line fading to clear.
  const bool band = edgeWidth > 0;
  const Color topColor = band ? edgeColor : fillColor;
  if (band) {
    const int first = static_cast<int>(mesh.positions.size());
    for (size_t i = 0; i < n; ++i) {
      mesh.positions.insert(mesh.positions.end(), {top[i], top[i] + InwardOffset(top, i, edgeWidth)});
      mesh.colors.insert(mesh.colors.end(), {edgeColor, edgeColor});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      const int a = first + static_cast<int>(i * 2), b = a + 2;
      AddQuad(mesh.band, a, b, b + 1, a + 1);
    }
  }
  if (fringeWidth > 0) {
    const int first = static_cast<int>(mesh.positions.size());
    Color clear = topColor;
    clear.a = 0;
    for (size_t i = 0; i < n; ++i) {
      mesh.positions.insert(mesh.positions.end(), {top[i] - InwardOffset(top, i, fringeWidth), top[i]});
      mesh.colors.insert(mesh.colors.end(), {clear, topColor});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      const int a = first + static_cast<int>(i * 2), b = a + 2;
      AddQuad(mesh.fringe, a, b, b + 1, a + 1);
    }
  }
  return mesh;
}

std::vector<Vector2> GroundShape::SmoothPoints(const std::vector<Vector2>& c, int samplesPerSegment) {
  const size_t n = c.size();
  if (n < 3 || samplesPerSegment <= 1) return c;
  // Tangents per unit of x (dy/dx through the neighbours), so that each segment's x runs
  // linearly and the line never folds back.
  std::vector<Vector2> tangent(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 prev = c[i == 0 ? 0 : i - 1], next = c[std::min(i + 1, n - 1)];
    const float dx = next.x - prev.x;
    tangent[i] = dx > 0 ? (next - prev) / dx : Vector2{1, 0};
  }
  std::vector<Vector2> out;
  out.reserve((n - 1) * static_cast<size_t>(samplesPerSegment) + 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector2 p0 = c[i], p1 = c[i + 1];
    const float h = p1.x - p0.x;
    for (int k = 0; k < samplesPerSegment; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(samplesPerSegment);
      const float t2 = t * t, t3 = t2 * t;
      const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      if (h > 0) {
        out.push_back(p0 * h00 + tangent[i] * (h10 * h) + p1 * h01 + tangent[i + 1] * (h11 * h));
      } else {
        out.push_back(Vector2::Lerp(p0, p1, t));  // a vertical step stays straight
      }
    }
  }
  out.push_back(c.back());
  return out;
}

Rect GroundShape::bounds() const {
  if (points.size() < 2) return {};
  // Kept until the ground moves or gets new points (SetPoints; files set them before
  // the first ask).
  const unsigned long long version = transform()->version();
  if (boundsValid_ && version == boundsVersion_ && depth == boundsDepth_ && pointsRevision_ == boundsRevision_)
    return bounds_;
  boundsVersion_ = version;
  boundsDepth_ = depth;
  boundsRevision_ = pointsRevision_;
  boundsValid_ = true;
  bounds_ = ComputeBounds();
  return bounds_;
}

Rect GroundShape::ComputeBounds() const {
  // The line's extent down to the bottom of its fill, then through the transform.
  const Rect local = Rect::Enclosing(points);
  const float x0 = local.xMin(), x1 = local.xMax(), y0 = bottom(), y1 = local.yMax();
  const Transform* t = transform();
  const Vector3 corners[] = {t->TransformPoint({x0, y0, 0}), t->TransformPoint({x1, y0, 0}),
                             t->TransformPoint({x0, y1, 0}), t->TransformPoint({x1, y1, 0})};
  return Rect::Enclosing(corners);
}

void GroundShape::Draw(const WorldView& view) {
  if (points.size() < 2) return;
  const Transform* t = transform();
  const Vector3 origin = t->TransformPoint({0, 0, 0});
  const Vector3 ex = t->TransformPoint({1, 0, 0}) - origin, ey = t->TransformPoint({0, 1, 0}) - origin;
  const Affine2 localToWorld{ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
  const Affine2 toPixels = view.worldToPixels * localToWorld;
  // About one output pixel in local units, for the seam overlap and the soft top edge.
  const float scale = std::sqrt(std::fabs(toPixels.determinant()));
  const float pixel = scale > 0 ? 1.0f / scale : 0.0f;
  // Triangulating every frame cost more than the rest of drawing; a mesh is rebuilt
  // only when the line, its colours or the zoom (beyond a hair) change.
  MeshInputs inputs{points, depth, edgeWidth, meshInputs_.pixel, fillColor, fillColorBottom, edgeColor};
  const bool zoomed = std::fabs(pixel - meshInputs_.pixel) > 0.01f * pixel;
  if (zoomed) inputs.pixel = pixel;
  if (zoomed || !(inputs == meshInputs_)) {
    Mesh mesh = BuildMesh(inputs.pixel * 0.5f, inputs.pixel);
    meshPositions_ = std::move(mesh.positions);
    meshColors_ = std::move(mesh.colors);
    indices_.clear();
    indices_.insert(indices_.end(), mesh.fill.begin(), mesh.fill.end());
    indices_.insert(indices_.end(), mesh.band.begin(), mesh.band.end());
    indices_.insert(indices_.end(), mesh.fringe.begin(), mesh.fringe.end());
    meshInputs_ = std::move(inputs);
  }
  vertices_.resize(meshPositions_.size());
  for (size_t i = 0; i < meshPositions_.size(); ++i)
    vertices_[i] = {toPixels.Apply(meshPositions_[i]), meshColors_[i], {0, 0}};
  view.batch.Add(0, vertices_, indices_);
}

void GroundShape::Describe(Fields& fields) {
  WorldDrawable::Describe(fields);
  fields("points", points)("depth", depth)("fillColor", fillColor)("fillColorBottom", fillColorBottom);
  fields("edgeColor", edgeColor)("edgeWidth", edgeWidth)("makeCollider", makeCollider);
  fields("controlPoints", controlPoints)("samplesPerSegment", samplesPerSegment);
}

}  // namespace Engine
