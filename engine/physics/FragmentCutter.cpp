/*
 * Cuts an outline into Voronoi cells by clipping it with one half plane after another, and carries
 * a sprite's vector shapes into the resulting pieces. Cut drives the work: it turns the outline
 * counter-clockwise, scatters seeds, has Voronoi build the cells, then clips the art with the very
 * half planes that shaped each cell. The outline does not clip the art, so art reaching past it
 * stays in the pieces. No state is kept between calls; the randomness comes from the seed argument
 * alone.
 */
#include "engine/physics/FragmentCutter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"

namespace Engine {

namespace {

// Zero on the border, negative inside, positive outside. The normals are not unit length (Voronoi
// passes plain seed differences), so the size is not a distance; signs and ratios still hold.
float Side(const FragmentCutter::HalfPlane& plane, Vector2 p) { return Vector2::Dot(plane.normal, p) - plane.offset; }

// Takes the two Side values of a and b, which must have opposite signs, or the divisor could be
// zero. With da = -1 and db = 3 the factor is -1 / -4 = 0.25: a quarter of the way from a to b.
Vector2 Cross(Vector2 a, Vector2 b, float da, float db) { return a + (b - a) * (da / (da - db)); }

// The parts of an open polyline inside every plane, as separate runs.
std::vector<std::vector<Vector2>> ClipLine(const std::vector<Vector2>& line,
                                           const std::vector<FragmentCutter::HalfPlane>& planes) {
  std::vector<std::vector<Vector2>> runs;
  std::vector<Vector2> run;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    // The stretch of the segment still inside, as fractions of its length; every plane can only
    // narrow it.
    float t0 = 0, t1 = 1;
    const Vector2 a = line[i], d = line[i + 1] - line[i];
    for (const auto& plane : planes) {
      const float num = Side(plane, a), den = Vector2::Dot(plane.normal, d);
      if (std::fabs(den) < 1e-9f) {
        // 2 lies beyond any t1, which starts at 1 and only falls, so the test below drops the
        // segment.
        if (num > 0) t0 = 2;  // parallel and outside
        continue;
      }
      // Side along the segment is num + t * den, zero at this t. A growing value leaves the half
      // plane there and caps the end; a falling one enters there and lifts the start.
      const float t = -num / den;
      if (den > 0)
        t1 = std::min(t1, t);
      else
        t0 = std::max(t0, t);
    }
    if (t0 >= t1) {
      if (run.size() >= 2) runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    const Vector2 p0 = a + d * t0, p1 = a + d * t1;
    // A start that meets the end of the run continues it, so a vertex shared by two segments is
    // stored once. A gap closes the old run and opens a new one.
    if (run.empty() || (run.back() - p0).sqrMagnitude() > 1e-12f) {
      if (run.size() >= 2) runs.push_back(std::move(run));
      run = {p0};
    }
    run.push_back(p1);
    // The segment left the region before its end, so whatever comes next belongs to another run.
    if (t1 < 1) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (run.size() >= 2) runs.push_back(std::move(run));
  return runs;
}

// Maps canvas coordinates to the sprite's scaled local space with the pivot at zero. For a canvas
// 100 wide, size 2, pivot 0.5 and scale 1, x = 75 gives 0.75 * 2 - 1 = 0.5.
struct ArtSpace {
  Vector2 size, pivot, canvas, scale;
  Vector2 operator()(Vector2 c) const {
    return {((c.x / canvas.x) * size.x - pivot.x * size.x) * scale.x,
            ((c.y / canvas.y) * size.y - pivot.y * size.y) * scale.y};
  }
  // Widths follow the x axis alone, also when x and y scale differently; the absolute value keeps
  // a mirrored sprite's strokes positive.
  float Length(float canvasLength) const { return canvasLength * size.x / canvas.x * std::fabs(scale.x); }
};

// One shape of the sprite, clipped to a cell and moved so that `origin` is at zero.
std::optional<VectorShape> ClipShape(const VectorShape& shape, const ArtSpace& space,
                                     const std::vector<FragmentCutter::HalfPlane>& planes, Vector2 origin,
                                     float tolerance, Rect& box, bool& boxStarted) {
  VectorPath path;
  float yLow = 0, yHigh = 0;
  bool any = false;
  // Widens the box in the piece's frame, but tracks the lowest and highest y in the outline's
  // space, where the gradient is worked out below.
  auto grow = [&](Vector2 p) {
    const Vector2 q = p - origin;
    if (!boxStarted) {
      box = {q.x, q.y, 0, 0};
      boxStarted = true;
    } else {
      const float x0 = std::min(box.x, q.x), y0 = std::min(box.y, q.y);
      const float x1 = std::max(box.xMax(), q.x), y1 = std::max(box.yMax(), q.y);
      box = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!any) {
      yLow = yHigh = p.y;
      any = true;
    }
    yLow = std::min(yLow, p.y);
    yHigh = std::max(yHigh, p.y);
  };
  // A filled contour is cut as a polygon, gaining edges along the cuts. An open, unfilled one is
  // cut as a line, which gains none and may fall into several runs.
  const bool filled = shape.fill || (shape.gradientTop && shape.gradientBottom);
  for (const auto& contour : shape.path.Flatten(tolerance)) {
    std::vector<Vector2> points;
    points.reserve(contour.points.size());
    for (Vector2 c : contour.points) points.push_back(space(c));
    if (filled || contour.closed) {
      for (const auto& plane : planes) points = FragmentCutter::Clip(points, plane);
      if (points.size() < 3) continue;
      for (Vector2 p : points) grow(p);
      std::vector<Vector2> moved;
      for (Vector2 p : points) moved.push_back(p - origin);
      path.AddPolygon(moved, true);
    } else {
      for (const auto& run : ClipLine(points, planes)) {
        std::vector<Vector2> moved;
        for (Vector2 p : run) {
          grow(p);
          moved.push_back(p - origin);
        }
        path.AddPolygon(moved, false);
      }
    }
  }
  if (path.empty()) return std::nullopt;
  VectorShape out = shape;
  out.path = std::move(path);
  out.strokeWidth = space.Length(shape.strokeWidth);
  if (shape.gradientTop && shape.gradientBottom) {
    // The gradient runs over the shape's own height: give the piece the colours the
    // whole shape has at the piece's top and bottom.
    const Rect b = shape.path.Bounds();
    // With a shape from y = 0 to 10 and a piece from 2 to 5, the piece's top gets t = 0.5 and its
    // bottom t = 0.8. A mirrored y makes the span negative, and the ratio still holds.
    const float top = space({0, b.yMax()}).y, bottom = space({0, b.y}).y;
    const float span = top - bottom;
    auto at = [&](float y) {
      const float t = span == 0 ? 0.0f : std::clamp((top - y) / span, 0.0f, 1.0f);
      return Color::Lerp(*shape.gradientTop, *shape.gradientBottom, t);
    };
    out.gradientTop = at(yHigh);
    out.gradientBottom = at(yLow);
  }
  // The box has followed bare path points so far; the stroke adds half its width on every side.
  if (shape.stroke && out.strokeWidth > 0) {
    const float half = out.strokeWidth / 2;
    box = {box.x - half, box.y - half, box.width + 2 * half, box.height + 2 * half};
  }
  return out;
}

}  // namespace

// A vertex on the border is kept as a vertex and, as the crossing test is strict, not added again
// as a crossing. The unit square cut at x <= 0.5 gives (0,0), (0.5,0), (0.5,1), (0,1). The winding
// is kept.
std::vector<Vector2> FragmentCutter::Clip(const std::vector<Vector2>& polygon, const HalfPlane& plane) {
  std::vector<Vector2> out;
  const size_t n = polygon.size();
  if (n == 0) return out;
  out.reserve(n + 2);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    const float da = Side(plane, a), db = Side(plane, b);
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Cross(a, b, da, db));
  }
  return out;
}

float FragmentCutter::Area(const std::vector<Vector2>& polygon) {
  float sum = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

// Weights each edge's triangle by its signed area, so either winding gives the same point. An area
// near zero would blow up the division; then the mean of the points is used, or the default vector
// for no points.
Vector2 FragmentCutter::Centroid(const std::vector<Vector2>& polygon) {
  const float area = Area(polygon);
  if (std::fabs(area) < 1e-12f) {
    Vector2 mean;
    for (Vector2 p : polygon) mean += p;
    return polygon.empty() ? mean : mean / static_cast<float>(polygon.size());
  }
  Vector2 c;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    const float k = a.x * b.y - b.x * a.y;
    c += (a + b) * k;
  }
  return c / (6 * area);
}

// Even-odd test with a ray along x. Comparing y with > on both ends counts a shared vertex once
// and skips horizontal edges, which would divide by zero. For an empty polygon j wraps around, but
// the loop never runs.
bool FragmentCutter::Contains(const std::vector<Vector2>& polygon, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Draws points in the bounding box and keeps those inside the outline and far enough from the
// others. It gives up after 30 tries per wanted seed, so it may return fewer than `count`, or
// none.
std::vector<Vector2> FragmentCutter::Seeds(const std::vector<Vector2>& outline, int count, std::uint32_t seed) {
  std::vector<Vector2> seeds;
  if (outline.size() < 3 || count <= 0) return seeds;
  const Rect box = Rect::Enclosing(outline);
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  // Points closer than this to one already taken would make slivers.
  const float spacing = 0.35f * std::sqrt(std::fabs(Area(outline)) / static_cast<float>(count));
  for (int tries = 0; tries < count * 30 && static_cast<int>(seeds.size()) < count; ++tries) {
    // Braces fix the order of evaluation: x is drawn before y, which the repeatability of the
    // pieces depends on.
    const Vector2 p{box.x + next() * box.width, box.y + next() * box.height};
    if (!Contains(outline, p)) continue;
    const bool crowded = std::any_of(seeds.begin(), seeds.end(),
                                     [&](Vector2 s) { return Vector2::Distance(s, p) < spacing; });
    if (!crowded) seeds.push_back(p);
  }
  return seeds;
}

// Each cell starts as the whole outline and loses what lies nearer to another seed. Seeds must
// differ: two equal ones give a zero normal that cuts nothing, and their cells would overlap.
std::vector<FragmentCutter::Cell> FragmentCutter::Voronoi(const std::vector<Vector2>& outline,
                                                          const std::vector<Vector2>& seeds) {
  std::vector<Cell> cells;
  cells.reserve(seeds.size());
  for (size_t i = 0; i < seeds.size(); ++i) {
    Cell cell;
    cell.polygon = outline;
    for (size_t j = 0; j < seeds.size() && !cell.polygon.empty(); ++j) {
      if (j == i) continue;
      const Vector2 normal = seeds[j] - seeds[i];
      // The bisector, its normal towards the other seed. For seeds (0,0) and (2,0) the normal is
      // (2,0) and the offset 2, which keeps x <= 1.
      const HalfPlane plane{normal, Vector2::Dot(normal, (seeds[i] + seeds[j]) * 0.5f)};
      cell.polygon = Clip(cell.polygon, plane);
      cell.planes.push_back(plane);
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<FragmentPiece> FragmentCutter::Cut(const std::vector<Vector2>& outlineIn, int count, std::uint32_t seed,
                                               const Sprite* sprite, Vector2 scale) {
  std::vector<FragmentPiece> pieces;
  if (outlineIn.size() < 3) return pieces;
  std::vector<Vector2> outline = outlineIn;
  // The area checks below need a positive area, and clipping keeps the winding for the cells.
  if (Area(outline) < 0) std::reverse(outline.begin(), outline.end());
  const float total = Area(outline);
  if (total <= 1e-6f) return pieces;
  std::vector<Vector2> seeds = Seeds(outline, std::max(count, 1), seed);
  if (seeds.empty()) seeds.push_back(Centroid(outline));

  ArtSpace space;
  float tolerance = 1;
  if (sprite) {
    space = {sprite->size(), sprite->pivot(), sprite->canvasSize(), scale};
    // Curves are flattened in canvas units: a 512 canvas gets a tolerance of 2.
    tolerance = std::max(sprite->canvasSize().x, sprite->canvasSize().y) / 256.0f;
  }
  for (Cell& cell : Voronoi(outline, seeds)) {
    const float area = Area(cell.polygon);
    // Cells under 0.2% of the outline's area are dropped, so the pieces' areas may add up to
    // slightly less than the whole.
    if (area < total * 0.002f || cell.polygon.size() < 3) continue;
    FragmentPiece piece;
    piece.centroid = Centroid(cell.polygon);
    piece.area = area;
    for (Vector2 p : cell.polygon) piece.outline.push_back(p - piece.centroid);
    // Starts from the cell itself, hence `boxStarted` is true and the art can only widen the box.
    Rect box = Rect::Enclosing(piece.outline);
    bool boxStarted = true;
    if (sprite)
      for (const VectorShape& shape : sprite->shapes())
        if (auto clipped = ClipShape(shape, space, cell.planes, piece.centroid, tolerance, box, boxStarted))
          piece.art.push_back(std::move(*clipped));
    piece.artMin = {box.x, box.y};
    piece.artSize = {std::max(box.width, 1e-3f), std::max(box.height, 1e-3f)};
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace Engine
