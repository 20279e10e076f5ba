#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Affine2.h"
#include "engine/render/VectorShape.h"

namespace Engine {

// Paints vector shapes into an RGBA image on the CPU, anti-aliased: each pixel row is
// sampled on kSubScanlines lines, and on each line the covered share of every pixel is
// exact, so edges blend smoothly in both directions.
class VectorRasterizer {
 public:
  static constexpr int kSubScanlines = 16;
  using Polygons = std::vector<std::vector<Vector2>>;

  // An image of width x height pixels showing the canvas rectangle (0,0)..canvasSize,
  // whose y axis points up.
  VectorRasterizer(int width, int height, Vector2 canvasSize);

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints the fill, then the outline, over what is there.
  void Draw(const VectorShape& shape);

  // Straight-alpha RGBA8, top row first, as Renderer::CreateTexture takes it. Clear
  // pixels take their neighbours' colour so that filtering does not darken edges.
  std::vector<std::uint32_t> Pixels() const;
  // The straight colour of a pixel; (0, 0) is the top-left one.
  Color PixelAt(int x, int y) const;

  // The share of each pixel (row by row, top first) inside the polygons, given in
  // pixel coordinates (y down). Outlines are closed implicitly.
  static std::vector<float> Coverage(const Polygons& polygons, FillRule rule, int width, int height);

 private:
  void Paint(const Polygons& pixelPolygons, FillRule rule, const VectorShape& shape, bool stroke);
  Polygons StrokePolygons(const VectorShape& shape) const;

  int width_, height_;
  Affine2 canvasToPixels_;
  float pixelsPerUnit_;       // the larger of the two axis scales
  std::vector<float> image_;  // premultiplied r, g, b, a per pixel
};

}  // namespace Engine
