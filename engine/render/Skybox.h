#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

// The sky behind the world, on the camera's object: a gradient from the bottom of the
// view to its top with the material's sun, clouds, stars and far ridges painted on
// it. It does not move with the camera; the material's "_Rotation" (degrees) turns it,
// sliding everything on it sideways, a full turn being `_Panorama` view widths (2 when
// the material does not say). Without a material it draws nothing and the camera's
// background colour shows.
class Skybox : public WorldDrawable {
 public:
  static constexpr const char* kRotation = "_Rotation";
  static constexpr const char* kPanorama = "_Panorama";

  Ref<Material> material;

  Skybox();
  Rect bounds() const override;
  void Draw(const WorldView& view) override;
  void Describe(Fields& fields) override;

  // Where a feature at `angle` sits across a panorama `panoramaWidth` wide with the sky
  // turned by `rotation`: in [0, panoramaWidth).
  static float PanoramaX(float angle, float rotation, float panoramaWidth);

 private:
  void AddFan(Vector2 centre, float rx, float ry, Color inner, Color outer, int segments);
  void AddGradient(float width, float height);
  void AddFeature(const Material::SkyFeature& f, float width, float height, float panorama, float rotation);
  std::vector<RenderVertex> vertices_;  // reused between frames
  std::vector<int> indices_;
};

}  // namespace Engine
