#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

// A filled piece of ground: the area under a left-to-right polyline, down to `depth`
// below its lowest point, with a band (grass, road) along the top. Pieces that share
// end points join without seams. It also gives its object's EdgeCollider2D the same
// line, adding one when `makeCollider` is set.
class GroundShape : public WorldDrawable {
 public:
  std::vector<Vector2> points;  // local space, x increasing
  // What a level designer writes instead of `points`: a few points the line passes
  // through, smoothed into `points` when the object wakes (`samplesPerSegment` pieces
  // between each pair). Empty: `points` is used as written.
  std::vector<Vector2> controlPoints;
  int samplesPerSegment = 8;
  float depth = 10;             // how far the fill goes below the lowest point
  Color fillColor{0.55f, 0.38f, 0.22f, 1};        // just under the surface
  Color fillColorBottom{0.33f, 0.22f, 0.13f, 1};  // from `depth` under the surface down
  Color edgeColor{0.36f, 0.68f, 0.22f, 1};
  float edgeWidth = 0.25f;  // 0 draws no band
  bool makeCollider = false;

  // The triangles, in local space. Fill, band and edge softening are separate index
  // lists over one vertex list, each three indices a triangle.
  struct Mesh {
    std::vector<Vector2> positions;
    std::vector<Color> colors;
    std::vector<int> fill, band, fringe;
  };

  void Awake() override;
  // Replaces the line and the collider's copy of it.
  void SetPoints(std::vector<Vector2> newPoints);
  // The line's height at a local x, between its points; the end heights beyond its ends.
  float HeightAt(float localX) const;
  float bottom() const;

  // `seamOverlap` widens the fill past both ends, `fringeWidth` adds a fading strip above
  // the top edge that smooths it (both in local units; the renderer passes about a pixel).
  Mesh BuildMesh(float seamOverlap = 0, float fringeWidth = 0) const;

  // A smooth line through the control points (ordered by x): Catmull-Rom tangents,
  // `samplesPerSegment` pieces between each pair, x kept increasing. It passes through
  // every control point.
  static std::vector<Vector2> SmoothPoints(const std::vector<Vector2>& controlPoints, int samplesPerSegment);

  Rect bounds() const override;
  void Draw(const WorldView& view) override;
  void Describe(Fields& fields) override;

 private:
  void ApplyCollider();
  void CheckPoints() const;
  std::vector<RenderVertex> vertices_;  // reused between frames
  std::vector<int> indices_;
  // The mesh in local space, kept while its inputs and the zoom stay the same.
  struct MeshInputs {
    std::vector<Vector2> points;
    float depth = 0, edgeWidth = 0, pixel = -1;
    Color fill, fillBottom, edge;
    bool operator==(const MeshInputs&) const = default;
  };
  MeshInputs meshInputs_;
  Rect ComputeBounds() const;
  mutable Rect bounds_;
  unsigned long long pointsRevision_ = 0;  // bumped by SetPoints
  mutable unsigned long long boundsRevision_ = 0;
  mutable float boundsDepth_ = 0;
  mutable unsigned long long boundsVersion_ = 0;
  mutable bool boundsValid_ = false;
  std::vector<Vector2> meshPositions_;
  std::vector<Color> meshColors_;
};

}  // namespace Engine
