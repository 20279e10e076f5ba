/*
 * Builds outlines as a list of verbs and a list of points, turns them into polylines, and reads
 * SVG path text into them. The shape helpers and the SVG parser go through the same few drawing
 * calls, which keep the two lists in step. Flatten depends on that when it walks the verbs and
 * takes points with a single running index. Lines and curves start an outline by themselves if
 * none is open, so each contour begins with a move.
 */
#include "engine/render/VectorPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {
// The control-point distance that makes four cubics a circle to within 0.03%.
constexpr float kKappa = 0.5522847498f;
}  // namespace

// Gives a line or curve a Move of its own when no outline is open. After Close that Move sits at
// the start of the closed outline, because Close puts current_ back there. Without it, Flatten
// would add the new points to the closed contour, or find no contour at all.
void VectorPath::EnsureStarted() {
  if (!open_) MoveTo(current_);
}

VectorPath& VectorPath::MoveTo(Vector2 p) {
  verbs_.push_back(Verb::Move);
  points_.push_back(p);
  start_ = current_ = p;
  open_ = true;
  return *this;
}

VectorPath& VectorPath::LineTo(Vector2 p) {
  EnsureStarted();
  verbs_.push_back(Verb::Line);
  points_.push_back(p);
  current_ = p;
  return *this;
}

VectorPath& VectorPath::QuadTo(Vector2 control, Vector2 p) {
  EnsureStarted();
  // Raises the quadratic to an equal cubic: both handles lie two thirds of the way to the control
  // point. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
  Vector2 c1 = current_ + (control - current_) * (2.0f / 3.0f);
  Vector2 c2 = p + (control - p) * (2.0f / 3.0f);
  return CubicTo(c1, c2, p);
}

VectorPath& VectorPath::CubicTo(Vector2 control1, Vector2 control2, Vector2 p) {
  EnsureStarted();
  verbs_.push_back(Verb::Cubic);
  points_.push_back(control1);
  points_.push_back(control2);
  points_.push_back(p);
  current_ = p;
  return *this;
}

VectorPath& VectorPath::Close() {
  if (!open_) return *this;
  verbs_.push_back(Verb::Close);
  current_ = start_;
  open_ = false;
  return *this;
}

VectorPath& VectorPath::AddPolygon(const std::vector<Vector2>& points, bool closed) {
  if (points.empty()) return *this;
  MoveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  if (closed) Close();
  return *this;
}

VectorPath& VectorPath::AddRect(Rect r) {
  return AddPolygon({{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
}

VectorPath& VectorPath::AddRoundRect(Rect r, float radius) {
  // The radius stops at half the shorter side, so 5 on a 10 x 4 rectangle becomes 2 and opposite
  // corners meet without overlapping.
  radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.width), std::fabs(r.height)) / 2);
  if (radius <= 0) return AddRect(r);
  // Distance of the handles from the corner, not from the tangent point: a radius of 10 gives
  // about 4.48.
  const float k = radius * (1 - kKappa);
  const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
  MoveTo({x0 + radius, y0});
  LineTo({x1 - radius, y0});
  CubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + radius});
  LineTo({x1, y1 - radius});
  CubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - radius, y1});
  LineTo({x0 + radius, y1});
  CubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - radius});
  LineTo({x0, y0 + radius});
  CubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + radius, y0});
  return Close();
}

// With positive sizes this runs counter-clockwise in y-up space, as the rectangles do, so
// overlapping shapes add up under a non-zero fill instead of cancelling.
VectorPath& VectorPath::AddEllipse(Vector2 c, Vector2 r) {
  const float kx = r.x * kKappa, ky = r.y * kKappa;
  MoveTo({c.x + r.x, c.y});
  CubicTo({c.x + r.x, c.y + ky}, {c.x + kx, c.y + r.y}, {c.x, c.y + r.y});
  CubicTo({c.x - kx, c.y + r.y}, {c.x - r.x, c.y + ky}, {c.x - r.x, c.y});
  CubicTo({c.x - r.x, c.y - ky}, {c.x - kx, c.y - r.y}, {c.x, c.y - r.y});
  CubicTo({c.x + kx, c.y - r.y}, {c.x + r.x, c.y - ky}, {c.x + r.x, c.y});
  return Close();
}

void VectorPath::Transform(const Affine2& map) {
  // Mapping the control points maps the curve exactly, since the map is affine. start_ and
  // current_ go along so that later calls continue in the new space.
  for (auto& p : points_) p = map.Apply(p);
  start_ = map.Apply(start_);
  current_ = map.Apply(current_);
}

Rect VectorPath::Bounds() const {
  return Rect::Enclosing(points_);
}

std::vector<VectorPath::Contour> VectorPath::Flatten(float tolerance) const {
  tolerance = std::max(tolerance, 1e-5f);
  std::vector<Contour> out;
  size_t pi = 0;
  Vector2 cur;
  for (Verb verb : verbs_) {
    switch (verb) {
      case Verb::Move:
        cur = points_[pi++];
        out.push_back({{cur}, false});
        break;
      case Verb::Line:
        cur = points_[pi++];
        out.back().points.push_back(cur);
        break;
      case Verb::Cubic: {
        Vector2 p0 = cur, p1 = points_[pi], p2 = points_[pi + 1], p3 = points_[pi + 2];
        pi += 3;
        // Chords of 1/n of the curve stay within 0.75 * M / n^2 of it, with M the larger
        // second difference of the control points.
        float m = std::max((p0 - p1 * 2 + p2).magnitude(), (p1 - p2 * 2 + p3).magnitude());
        // With m = 10 and tolerance 0.1 the root of 75 is about 8.7, so 9 chords. A cubic with
        // evenly spaced points in line has m = 0 and still needs one.
        int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * m / tolerance))), 1, 1024);
        auto& pts = out.back().points;
        for (int i = 1; i <= n; ++i) {
          float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
          pts.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
        }
        cur = p3;
        break;
      }
      case Verb::Close:
        out.back().closed = true;
        cur = out.back().points.front();
        break;
    }
  }
  // A closing point that repeats the start adds nothing but a zero-length edge.
  for (auto& c : out)
    if (c.points.size() > 1 && c.closed && (c.points.back() - c.points.front()).sqrMagnitude() < 1e-12f)
      c.points.pop_back();
  return out;
}

namespace {
class SvgReader {
 public:
  explicit SvgReader(std::string_view s) : s_(s) {}
  void SkipSeparators() {
    while (i_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[i_])) || s_[i_] == ',')) ++i_;
  }
  bool AtEnd() {
    SkipSeparators();
    return i_ >= s_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])) && s_[i_] != 'e' && s_[i_] != 'E';
  }
  char Command() { return s_[i_++]; }
  bool Number(float& out) {
    SkipSeparators();
    if (i_ >= s_.size()) return false;
    // strtof needs a terminated string, which a view need not be, hence the copy. It stops at the
    // first character that does not fit, so 10-5 reads as 10 and then -5.
    std::string text(s_.substr(i_, std::min<size_t>(64, s_.size() - i_)));
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return false;
    i_ += static_cast<size_t>(end - text.c_str());
    // Refuses inf, nan and values too large for a float, such as 1e99.
    return std::isfinite(out);
  }
  size_t position() const { return i_; }

 private:
  std::string_view s_;
  size_t i_ = 0;
};
}  // namespace

std::optional<VectorPath> VectorPath::ParseSvg(std::string_view d, std::string* error) {
  auto fail = [&](const std::string& why, size_t at) -> std::optional<VectorPath> {
    if (error) *error = why + " at character " + std::to_string(at + 1);
    return std::nullopt;
  };
  VectorPath path;
  SvgReader in(d);
  char command = 0;
  Vector2 cur, lastControl;
  char lastCommand = 0;
  while (!in.AtEnd()) {
    if (in.AtCommand()) {
      command = in.Command();
    } else if (command == 0) {
      return fail("expected a command letter such as M or L", in.position());
    }
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    auto read = [&](int count, float* values) {
      for (int k = 0; k < count; ++k)
        if (!in.Number(values[k])) return false;
      return true;
    };
    auto point = [&](float x, float y) { return relative ? cur + Vector2{x, y} : Vector2{x, y}; };
    float v[6];
    // Just past an explicit command letter, or at the first number when the command repeats. The
    // letter itself is at - 1, and fail adds one to count from 1: the X in "M 0 0 X" is reported
    // as character 7.
    const size_t at = in.position();
    switch (upper) {
      case 'M':
        if (!read(2, v)) return fail("M needs x y", at);
        cur = point(v[0], v[1]);
        path.MoveTo(cur);
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        if (!read(2, v)) return fail("L needs x y", at);
        cur = point(v[0], v[1]);
        path.LineTo(cur);
        break;
      case 'H':
        if (!read(1, v)) return fail("H needs x", at);
        cur = {relative ? cur.x + v[0] : v[0], cur.y};
        path.LineTo(cur);
        break;
      case 'V':
        if (!read(1, v)) return fail("V needs y", at);
        cur = {cur.x, relative ? cur.y + v[0] : v[0]};
        path.LineTo(cur);
        break;
      case 'C': {
        if (!read(6, v)) return fail("C needs x1 y1 x2 y2 x y", at);
        // All three points are relative to the same cur, so it moves only after they are computed.
        Vector2 c1 = point(v[0], v[1]), c2 = point(v[2], v[3]), p = point(v[4], v[5]);
        path.CubicTo(c1, c2, p);
        lastControl = c2;
        cur = p;
        break;
      }
      case 'S': {
        if (!read(4, v)) return fail("S needs x2 y2 x y", at);
        // The first handle mirrors the last one through cur: cur (10, 10) and handle (8, 6) give
        // (12, 14). lastControl also serves quadratics, so lastCommand decides whether it counts;
        // otherwise the handle sits on cur.
        Vector2 c1 = (lastCommand == 'C' || lastCommand == 'S') ? cur * 2 - lastControl : cur;
        Vector2 c2 = point(v[0], v[1]), p = point(v[2], v[3]);
        path.CubicTo(c1, c2, p);
        lastControl = c2;
        cur = p;
        break;
      }
      case 'Q': {
        if (!read(4, v)) return fail("Q needs x1 y1 x y", at);
        Vector2 c = point(v[0], v[1]), p = point(v[2], v[3]);
        path.QuadTo(c, p);
        lastControl = c;
        cur = p;
        break;
      }
      case 'T': {
        if (!read(2, v)) return fail("T needs x y", at);
        // With no quadratic before it the control point falls on cur, which draws a straight line.
        Vector2 c = (lastCommand == 'Q' || lastCommand == 'T') ? cur * 2 - lastControl : cur;
        Vector2 p = point(v[0], v[1]);
        path.QuadTo(c, p);
        lastControl = c;
        cur = p;
        break;
      }
      case 'Z':
        path.Close();
        // Close took the pen back to the outline's start, and relative commands that follow count
        // from there.
        cur = path.current_;
        command = 0;  // numbers after Z need a new command
        break;
      case 'A':
        return fail("arcs (A) are not supported; draw them with C curves", at - 1);
      default:
        return fail(std::string("unknown path command '") + command + "'", at - 1);
    }
    lastCommand = upper;
  }
  if (path.empty()) return fail("the path is empty", 0);
  return path;
}

}  // namespace Engine
