/*
 * Cuts a polygon into convex pieces by triangulating it and gluing the triangles back together.
 * Decompose runs the whole path: Clean fixes the winding and drops useless points, an outline that
 * is already convex and small enough goes out as it is, and otherwise the triangles are merged
 * greedily. Pieces stay lists of indices into the cleaned points until the end, so shared edges
 * are found by comparing integers, not floats. The turn tests take counter-clockwise order for
 * granted, which is why Clean has to run first.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Turn at b on the way a -> b -> c: positive for a left (convex) turn.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }

// Relative tolerance for "straight": the turn compared with the two edge lengths.
bool IsStraight(Vector2 a, Vector2 b, Vector2 c) {
  // The turn equals both lengths times the sine of the angle, so the test bounds that sine at 1e-5
  // whatever the polygon's size. A zero-length edge gives 0 <= 0 and counts as straight, as does a
  // spike that doubles back on itself.
  const float scale = (b - a).magnitude() * (c - b).magnitude();
  return std::fabs(Turn(a, b, c)) <= 1e-5f * scale;
}

// Needs a, b, c counter-clockwise. The border counts as inside, so a vertex merely touching a
// candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

std::vector<Vector2> Points(const std::vector<int>& indices, const std::vector<Vector2>& pts) {
  std::vector<Vector2> out;
  out.reserve(indices.size());
  for (int i : indices) out.push_back(pts[static_cast<size_t>(i)]);
  return out;
}

// Joins two counter-clockwise pieces across a shared edge when the result stays convex
// and small enough (Hertel-Mehlhorn).
bool TryMerge(const std::vector<int>& p, const std::vector<int>& q, const std::vector<Vector2>& pts,
              int maxVertices, std::vector<int>& merged) {
  const size_t np = p.size(), nq = q.size();
  // The two ends of the shared edge are counted once: two triangles make 3 + 3 - 2 = 4 vertices.
  if (static_cast<int>(np + nq) - 2 > maxVertices) return false;
  for (size_t k = 0; k < np; ++k) {
    const int a = p[k], b = p[(k + 1) % np];
    for (size_t l = 0; l < nq; ++l) {
      // Both pieces run counter-clockwise, so a shared edge appears as a -> b in one and b -> a in
      // the other.
      if (q[l] != b || q[(l + 1) % nq] != a) continue;
      merged.clear();
      for (size_t s = 0; s < np; ++s) merged.push_back(p[(k + 1 + s) % np]);  // b ... a
      for (size_t s = 2; s < nq; ++s) merged.push_back(q[(l + s) % nq]);      // after a, before b
      // On false, `merged` may still hold the rejected outline; callers may read it only after
      // true.
      return ConvexDecomposition::IsConvex(Points(merged, pts));
    }
  }
  return false;
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<Vector2>& polygon) {
  // Summed in double because the products nearly cancel for a small polygon far from the origin.
  // Counter-clockwise is positive: the unit square from (0,0) sums to 2 and gives 1.
  double area = 0;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

bool ConvexDecomposition::IsConvex(const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
    // A right turn within the straightness tolerance passes, so rounding at a collinear joint does
    // not spoil a merge.
    if (Turn(a, b, c) < 0 && !IsStraight(a, b, c)) return false;
  }
  return true;
}

std::vector<Vector2> ConvexDecomposition::Clean(const std::vector<Vector2>& polygon, float tolerance) {
  std::vector<Vector2> pts;
  const float tol2 = tolerance * tolerance;
  for (Vector2 p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Measured from the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has gone far enough.
    if (!pts.empty() && (p - pts.back()).sqrMagnitude() <= tol2) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= tol2) pts.pop_back();
  // Removing a point gives its neighbours a new angle, so passes repeat until one removes nothing.
  for (bool changed = true; changed && pts.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const size_t n = pts.size();
      if (IsStraight(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
        // At i = 0 this wraps the unsigned index, and the loop's ++i brings it back to 0.
        --i;
      }
    }
  }
  if (pts.size() < 3) return {};
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::vector<std::array<int, 3>> ConvexDecomposition::Triangulate(const std::vector<Vector2>& pts) {
  std::vector<std::array<int, 3>> triangles;
  // Indices of the vertices not yet cut off. Each round removes exactly one, which guarantees the
  // loop ends.
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  auto at = [&](int index) { return pts[static_cast<size_t>(index)]; };
  while (ring.size() > 3) {
    const size_t m = ring.size();
    size_t ear = m;
    for (size_t i = 0; i < m && ear == m; ++i) {
      const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vector2 a = at(ia), b = at(ib), c = at(ic);
      if (Turn(a, b, c) <= 0) continue;  // reflex or straight: not an ear
      bool blocked = false;
      for (int j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        if (InTriangle(at(j), a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (!blocked) ear = i;
    }
    if (ear == m) {
      // No clean ear: the outline crosses itself. Cut the most convex corner so the
      // loop still ends; the pieces may overlap.
      float best = -1e30f;
      for (size_t i = 0; i < m; ++i) {
        float t = Turn(at(ring[(i + m - 1) % m]), at(ring[i]), at(ring[(i + 1) % m]));
        if (t > best) {
          best = t;
          ear = i;
        }
      }
      // No corner turns left, so there is no triangle to emit: the vertex is dropped alone.
      if (best <= 0) {
        ring.erase(ring.begin() + static_cast<long>(ear));
        continue;
      }
    }
    triangles.push_back({ring[(ear + m - 1) % m], ring[ear], ring[(ear + 1) % m]});
    ring.erase(ring.begin() + static_cast<long>(ear));
  }
  // The last three may be flat or clockwise after forced cuts; such a triangle is left out.
  if (ring.size() == 3 && Turn(at(ring[0]), at(ring[1]), at(ring[2])) > 0)
    triangles.push_back({ring[0], ring[1], ring[2]});
  return triangles;
}

std::vector<std::vector<Vector2>> ConvexDecomposition::Decompose(const std::vector<Vector2>& polygon,
                                                                 int maxVertices) {
  maxVertices = std::max(maxVertices, 3);
  std::vector<Vector2> pts = Clean(polygon, 1e-6f);
  if (pts.size() < 3) return {};
  if (IsConvex(pts) && static_cast<int>(pts.size()) <= maxVertices) return {pts};

  std::vector<std::vector<int>> pieces;
  for (auto& t : Triangulate(pts)) pieces.push_back({t[0], t[1], t[2]});
  std::vector<int> merged;
  // The search restarts after each merge, because the erase shifts the indices and the grown piece
  // may now fit one it was tested against before. Each merge removes a piece, so this ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < pieces.size() && !changed; ++i)
      for (size_t j = i + 1; j < pieces.size() && !changed; ++j)
        if (TryMerge(pieces[i], pieces[j], pts, maxVertices, merged)) {
          pieces[i] = merged;
          pieces.erase(pieces.begin() + static_cast<long>(j));
          changed = true;
        }
  }
  std::vector<std::vector<Vector2>> out;
  out.reserve(pieces.size());
  for (auto& piece : pieces) out.push_back(Points(piece, pts));
  return out;
}

}  // namespace Engine
