#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Affine2.h"

namespace Engine {

// Outlines made of lines and cubic curves, in any y-up coordinate space. Curves stay
// curves until Flatten, so a sprite rasterised large stays smooth.
class VectorPath {
 public:
  // One flattened outline; `closed` when it ended with Close (fills close every outline).
  struct Contour {
    std::vector<Vector2> points;
    bool closed = false;
  };

  VectorPath& MoveTo(Vector2 p);
  VectorPath& LineTo(Vector2 p);
  VectorPath& QuadTo(Vector2 control, Vector2 p);
  VectorPath& CubicTo(Vector2 control1, Vector2 control2, Vector2 p);
  VectorPath& Close();

  VectorPath& AddPolygon(const std::vector<Vector2>& points, bool closed = true);
  // `r` has its corner at the bottom left.
  VectorPath& AddRect(Rect r);
  VectorPath& AddRoundRect(Rect r, float cornerRadius);
  VectorPath& AddEllipse(Vector2 center, Vector2 radii);
  VectorPath& AddCircle(Vector2 center, float radius) { return AddEllipse(center, {radius, radius}); }

  void Transform(const Affine2& map);
  bool empty() const { return verbs_.empty(); }
  // The box of every point and control point: it holds the whole outline.
  Rect Bounds() const;

  // Polylines that stay within `tolerance` of the curves.
  std::vector<Contour> Flatten(float tolerance) const;

  // The SVG path syntax ("M 0 0 L 10 0 Q 15 5 10 10 Z"): M L H V C S Q T Z, absolute
  // and relative. Arcs (A) are refused. Null with the reason in `error` on bad input.
  static std::optional<VectorPath> ParseSvg(std::string_view d, std::string* error);

 private:
  enum class Verb { Move, Line, Cubic, Close };
  void EnsureStarted();

  std::vector<Verb> verbs_;
  std::vector<Vector2> points_;  // Move and Line take one, Cubic three, Close none
  Vector2 start_;                // of the current outline
  Vector2 current_;
  bool open_ = false;            // an outline has begun and has not been closed
};

}  // namespace Engine
