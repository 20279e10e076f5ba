/*
 * Turns vector shapes into pixels by scan conversion. Draw flattens a shape's path, maps it to
 * pixel space and hands polygons to Paint, first for the fill or gradient and then for a stroke
 * rebuilt from small polygons. Paint blends the coverage that ScanPolygons reports row by row into
 * image_, a premultiplied float buffer that carries over from one Draw to the next, so the order
 * of calls is the stacking order. PixelAt and Pixels read that buffer without changing it and
 * divide the alpha back out.
 */
#include "engine/render/VectorRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace Engine {

namespace {

// How far flattened curves may stray from the true ones, in pixels.
constexpr float kTolerancePixels = 0.1f;

// A non-horizontal polygon edge, turned so that y grows from y0 to y1. dir remembers the original
// direction, 1 for growing y and -1 for the reverse, and is what the edge adds to the winding
// number.
struct Edge {
  float x0, y0, y1;  // y0 < y1
  float dxdy;
  int dir;
};

struct Crossing {
  float x;
  int dir;
};

// Calls row(y, x0, x1, coverage) for each pixel row the polygons touch, with the
// coverage of pixels x0 .. x1-1 (coverage[0] is pixel x0).
template <class RowFn>
void ScanPolygons(const VectorRasterizer::Polygons& polygons, FillRule rule, int width, int height, RowFn&& row) {
  std::vector<Edge> edges;
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const auto& poly : polygons) {
    const size_t n = poly.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = poly[i], b = poly[(i + 1) % n];
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
      minX = std::min({minX, a.x, b.x});
      maxX = std::max({maxX, a.x, b.x});
      minY = std::min({minY, a.y, b.y});
      maxY = std::max({maxY, a.y, b.y});
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  if (edges.empty()) return;
  // Clamped as floats first: a huge coordinate must not overflow the int.
  auto clampTo = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
  const int rowBegin = clampTo(std::floor(minY), height), rowEnd = clampTo(std::ceil(maxY), height);
  const int colBegin = clampTo(std::floor(minX), width), colEnd = clampTo(std::ceil(maxX), width);
  if (rowBegin >= rowEnd || colBegin >= colEnd) return;

  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const int span = colEnd - colBegin;
  // A span may end exactly at the right border, where ib equals span, so the sums need room past
  // the last pixel; the row output does not.
  std::vector<float> cover(static_cast<size_t>(span) + 2), delta(static_cast<size_t>(span) + 2), out(static_cast<size_t>(span));
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  size_t nextEdge = 0;
  const float weight = 1.0f / VectorRasterizer::kSubScanlines;
  const float left = static_cast<float>(colBegin), right = static_cast<float>(colEnd);

  // Adds `weight` times the part of [a, b) that falls in each pixel.
  auto addSpan = [&](float a, float b) {
    a = std::clamp(a, left, right) - left;
    b = std::clamp(b, left, right) - left;
    if (b <= a) return;
    // The end pixels get their partial share in cover; the full ones between are marked in delta
    // by a step up and a step down, summed later. From 1.25 to 3.5, pixel 1 gets 0.75, pixel 3
    // gets 0.5, and delta rises at 2 and falls at 3, each times weight.
    const int ia = static_cast<int>(a), ib = static_cast<int>(b);
    if (ia == ib) {
      cover[static_cast<size_t>(ia)] += (b - a) * weight;
      return;
    }
    cover[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - a) * weight;
    cover[static_cast<size_t>(ib)] += (b - static_cast<float>(ib)) * weight;
    delta[static_cast<size_t>(ia + 1)] += weight;
    delta[static_cast<size_t>(ib)] -= weight;
  };
  auto inside = [rule](int winding) { return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0; };

  for (int y = rowBegin; y < rowEnd; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    std::fill(delta.begin(), delta.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < VectorRasterizer::kSubScanlines; ++s) {
      const float ys = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
      while (nextEdge < edges.size() && edges[nextEdge].y0 <= ys) active.push_back(&edges[nextEdge++]);
      // An edge counts from y0 up to but not including y1, so where one edge ends and the next
      // carries on, a sample line through the shared vertex crosses just one of them. Edges are
      // sorted by y0, so nextEdge only moves forward, across rows too.
      std::erase_if(active, [ys](const Edge* e) { return e->y1 <= ys; });
      crossings.clear();
      for (const Edge* e : active)
        if (ys >= e->y0) crossings.push_back({e->x0 + (ys - e->y0) * e->dxdy, e->dir});
      if (crossings.size() < 2) continue;
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      // Two nested squares wound the same way give windings 1, 2, 1, 0: one span under the
      // non-zero rule, two with a gap under the other.
      int winding = 0;
      float start = 0;
      for (const Crossing& c : crossings) {
        const bool was = inside(winding);
        winding += c.dir;
        const bool now = inside(winding);
        if (!was && now) start = c.x;
        if (was && !now) {
          addSpan(start, c.x);
          any = true;
        }
      }
    }
    if (!any) continue;
    float acc = 0;
    for (int x = 0; x < span; ++x) {
      acc += delta[static_cast<size_t>(x)];
      out[static_cast<size_t>(x)] = std::clamp(cover[static_cast<size_t>(x)] + acc, 0.0f, 1.0f);
    }
    row(y, colBegin, colEnd, out.data());
  }
}

float SignedArea(const std::vector<Vector2>& poly) {
  float a = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    const Vector2 p = poly[i], q = poly[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

std::vector<Vector2> CirclePolygon(Vector2 c, float r, int segments) {
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return out;
}

}  // namespace

VectorRasterizer::VectorRasterizer(int width, int height, Vector2 canvas)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  // A canvas side of zero or less counts as 1, which avoids dividing by zero. With 100 rows for 4
  // units sy is 25, so canvas y = 3 lands on pixel y = 25 and y = 0 on 100, the bottom edge.
  const float sx = static_cast<float>(width_) / (canvas.x > 0 ? canvas.x : 1.0f);
  const float sy = static_cast<float>(height_) / (canvas.y > 0 ? canvas.y : 1.0f);
  // y up on the canvas, y down in the image.
  canvasToPixels_ = {sx, 0, 0, -sy, 0, static_cast<float>(height_)};
  pixelsPerUnit_ = std::max(sx, sy);
  image_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f);
}

std::vector<float> VectorRasterizer::Coverage(const Polygons& polygons, FillRule rule, int width, int height) {
  std::vector<float> out(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0.0f);
  ScanPolygons(polygons, rule, width, height, [&](int y, int x0, int x1, const float* c) {
    std::copy(c, c + (x1 - x0), out.begin() + static_cast<long>(y) * width + x0);
  });
  return out;
}

void VectorRasterizer::Draw(const VectorShape& shape) {
  // Flattening happens in canvas units, so the tolerance is converted: at 50 pixels a unit it is
  // 0.002.
  const float tolerance = kTolerancePixels / pixelsPerUnit_;
  const bool gradient = shape.gradientTop && shape.gradientBottom;
  if (shape.fill || gradient) {
    Polygons polys;
    for (auto& c : shape.path.Flatten(tolerance)) {
      if (c.points.size() < 3) continue;
      for (auto& p : c.points) p = canvasToPixels_.Apply(p);
      polys.push_back(std::move(c.points));
    }
    Paint(polys, shape.fillRule, shape, false);
  }
  if (shape.stroke && shape.strokeWidth > 0) {
    Polygons polys = StrokePolygons(shape);
    for (auto& poly : polys)
      for (auto& p : poly) p = canvasToPixels_.Apply(p);
    // Every piece of the outline winds the same way, so the non-zero rule paints their union.
    Paint(polys, FillRule::NonZero, shape, true);
  }
}

VectorRasterizer::Polygons VectorRasterizer::StrokePolygons(const VectorShape& shape) const {
  const float half = shape.strokeWidth / 2;
  const float radiusPixels = half * pixelsPerUnit_;
  // Enough segments to keep the polygon within the tolerance of the circle, held between 8 and 96:
  // a radius of 10 pixels gives pi / acos(0.99), rounded up to 23. For radii at or under the
  // tolerance the formula is skipped, as acos could leave its domain.
  int segments = 8;
  if (radiusPixels > kTolerancePixels)
    segments = std::clamp(static_cast<int>(std::ceil(Mathf::PI / std::acos(1 - kTolerancePixels / radiusPixels))), 8, 96);
  // A bevel leaves a sliver of the true round join uncovered; below this turn the sliver
  // is thinner than the flattening tolerance and a disc is not worth its edges.
  const float roundTurnCos = radiusPixels > kTolerancePixels ? std::cos(2 * std::acos(1 - kTolerancePixels / radiusPixels)) : -1.0f;
  Polygons out;
  // Gives every piece the same winding. Mixed windings could cancel to zero where pieces overlap
  // and leave holes in the stroke. Slivers without area are dropped.
  auto addPositive = [&out](std::vector<Vector2> poly) {
    float area = SignedArea(poly);
    if (std::fabs(area) < 1e-12f) return;
    if (area < 0) std::reverse(poly.begin(), poly.end());
    out.push_back(std::move(poly));
  };
  for (const auto& contour : shape.path.Flatten(kTolerancePixels / pixelsPerUnit_)) {
    // Repeated points go, because a zero-length edge has no direction for side to use.
    std::vector<Vector2> pts;
    for (const Vector2& p : contour.points)
      if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
    const size_t n = pts.size();
    if (n == 0) continue;
    if (n == 1) {
      out.push_back(CirclePolygon(pts[0], half, segments));  // a dot
      continue;
    }
    // Two points closed would lay the same edge twice; they are stroked as an open line with caps.
    const bool closed = contour.closed && n > 2;
    const size_t edges = closed ? n : n - 1;
    auto side = [&](size_t i) {
      const Vector2 dir = (pts[(i + 1) % n] - pts[i]).normalized();
      return Vector2{-dir.y * half, dir.x * half};
    };
    for (size_t i = 0; i < edges; ++i) {
      const Vector2 a = pts[i], b = pts[(i + 1) % n], s = side(i);
      addPositive({a - s, b - s, b + s, a + s});
    }
    // Joins where two pieces meet, round caps at the ends of an open line.
    for (size_t i = 0; i < n; ++i) {
      const bool end = !closed && (i == 0 || i == n - 1);
      if (end) {
        out.push_back(CirclePolygon(pts[i], half, segments));
        continue;
      }
      const Vector2 before = side((i + n - 1) % n), after = side(i);
      // Both offsets have length half, so this is the cosine of the turn. At a radius of 10 pixels
      // roundTurnCos is about 0.96, so turns beyond some 16 degrees get a disc.
      const float turnCos = Vector2::Dot(before, after) / (half * half);
      if (turnCos < roundTurnCos) {
        out.push_back(CirclePolygon(pts[i], half, segments));
      } else {
        // One triangle fills the wedge on the outer side of the bend; the other falls on the inner
        // side, where the strips already overlap. Building both means the turn direction need not
        // be known.
        addPositive({pts[i], pts[i] + before, pts[i] + after});
        addPositive({pts[i], pts[i] - before, pts[i] - after});
      }
    }
  }
  for (auto& poly : out)
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  return out;
}

// All polygons go through one scan, so a pixel is blended at most once and overlapping pieces do
// not darken a translucent stroke. With stroke set, shape.stroke must hold a colour, as Draw has
// checked.
void VectorRasterizer::Paint(const Polygons& polys, FillRule rule, const VectorShape& shape, bool stroke) {
  // A gradient, when given, takes the place of the plain fill colour.
  const bool useGradient = !stroke && shape.gradientTop && shape.gradientBottom;
  const Color solid = stroke ? *shape.stroke : shape.fill.value_or(Color::clear());
  // The gradient spans the shape's own height: top colour at its highest point.
  float gradTopY = 0, gradBottomY = 1;
  if (useGradient) {
    Rect b = shape.path.Bounds();
    gradTopY = canvasToPixels_.Apply({0, b.yMax()}).y;
    gradBottomY = canvasToPixels_.Apply({0, b.y}).y;
  }
  ScanPolygons(polys, rule, width_, height_, [&](int y, int x0, int x1, const float* coverage) {
    Color c = solid;
    if (useGradient) {
      // Sampled at the pixel's centre: for a shape from pixel y 20 to 60, row 30 gives t = 10.5 /
      // 40, about 0.26. Without height the top colour is used, which avoids a division by zero.
      float t = gradBottomY == gradTopY ? 0.0f
                                        : Mathf::Clamp01((static_cast<float>(y) + 0.5f - gradTopY) / (gradBottomY - gradTopY));
      c = Color::Lerp(*shape.gradientTop, *shape.gradientBottom, t);
    }
    const float pr = c.r * c.a, pg = c.g * c.a, pb = c.b * c.a;
    float* px = image_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x0)) * 4;
    for (int x = x0; x < x1; ++x, px += 4) {
      const float k = coverage[x - x0];
      if (k <= 0) continue;
      // Source over destination, premultiplied. Colour alpha 0.5 at half coverage gives a = 0.25
      // and keeps 0.75 of what is there, so an opaque pixel stays opaque.
      const float a = c.a * k, keep = 1 - a;
      px[0] = pr * k + px[0] * keep;
      px[1] = pg * k + px[1] * keep;
      px[2] = pb * k + px[2] * keep;
      px[3] = a + px[3] * keep;
    }
  });
}

Color VectorRasterizer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const float* p = image_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  if (p[3] <= 0) return Color::clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint32_t> VectorRasterizer::Pixels() const {
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  std::vector<std::uint32_t> out(count, 0);
  std::vector<std::uint8_t> known(count, 0);
  // Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF and a mask
  // of 0xFFFFFF keeps the colour alone.
  auto pack = [](float r, float g, float b, float a) {
    auto to8 = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return to8(r) | (to8(g) << 8) | (to8(b) << 16) | (to8(a) << 24);
  };
  for (size_t i = 0; i < count; ++i) {
    const float* p = image_.data() + i * 4;
    // Alpha that would round to 0 in eight bits counts as clear, so such a pixel can borrow a
    // colour too.
    if (p[3] * 255.0f < 0.5f) continue;
    const float unpremultiply = 1.0f / p[3];
    out[i] = pack(p[0] * unpremultiply, p[1] * unpremultiply, p[2] * unpremultiply, p[3]);
    known[i] = 1;
  }
  // Clear pixels up to two away from the art borrow the colour of the nearest art pixel
  // in their row, else in their column (alpha stays 0), so that linear filtering at
  // the edges blends towards the art's colour, not towards black.
  constexpr int kReach = 2;
  std::vector<std::uint8_t> distance(count, 255);
  for (size_t i = 0; i < count; ++i)
    if (known[i]) distance[i] = 0;
  auto sweep = [&](size_t start, long step, int length) {
    std::uint32_t colour = 0;
    // Starts beyond reach so that nothing spreads before the first art pixel. Each row is swept
    // from both ends: with art at x = 3 and 6, the first sweep colours 4 and 5, and the second
    // takes over 5, where it is nearer. A tie keeps the first.
    int since = kReach + 1;
    size_t i = start;
    for (int k = 0; k < length; ++k, i = static_cast<size_t>(static_cast<long>(i) + step)) {
      if (known[i]) {
        colour = out[i] & 0xFFFFFFu;
        since = 0;
      } else if (++since <= kReach && since < distance[i]) {
        out[i] = colour;
        distance[i] = static_cast<std::uint8_t>(since);
      }
    }
  };
  const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  for (size_t y = 0; y < h; ++y) {
    sweep(y * w, 1, width_);
    sweep(y * w + w - 1, -1, width_);
  }
  // The columns spread what the rows found too, so corners get a colour. They go row by
  // row, one state per column, to read memory in order.
  for (size_t i = 0; i < count; ++i) known[i] = distance[i] <= kReach;
  std::vector<std::uint32_t> colour(w);
  std::vector<int> since(w);
  for (int pass = 0; pass < 2; ++pass) {
    std::fill(since.begin(), since.end(), kReach + 1);
    for (size_t k = 0; k < h; ++k) {
      const size_t y = pass == 0 ? k : h - 1 - k;
      for (size_t x = 0; x < w; ++x) {
        const size_t i = y * w + x;
        // known stays fixed during both passes, so a colour borrowed down a column does not seed
        // further ones, and distance alone decides whether the upward pass is nearer.
        if (known[i]) {
          colour[x] = out[i] & 0xFFFFFFu;
          since[x] = 0;
        } else if (++since[x] <= kReach && since[x] < distance[i]) {
          out[i] = colour[x];
          distance[i] = static_cast<std::uint8_t>(since[x]);
        }
      }
    }
  }
  return out;
}

}  // namespace Engine
