#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/VectorShape.h"

namespace Engine {

// Vector art: a list of shapes, rasterised into a texture at the size it is drawn and
// cached per size step, so zooming does not rasterise every frame. Loaded from
// assets/Sprites/*.json (the format is in assets/Sprites/README.md):
// Resources::Load<Sprite>("Sprites/Car/Body_00").
class Sprite final : public Asset {
 public:
  // The shapes are written in a `canvas` space (y up, origin bottom left) that is
  // stretched over the sprite's `size` in world units.
  Sprite(Vector2 size, Vector2 pivot, Vector2 canvas, std::vector<VectorShape> shapes);
  ~Sprite() override;

  // World units.
  Vector2 size() const { return size_; }
  // Share of the size from the bottom-left corner: (0.5, 0.5) is the centre.
  Vector2 pivot() const { return pivot_; }
  Vector2 canvasSize() const { return canvas_; }
  const std::vector<VectorShape>& shapes() const { return shapes_; }

  // A texture of this sprite rasterised at about pixelWidth x pixelHeight (the size
  // step nearest to it), made on first use; 0 when the renderer cannot make one.
  // Once a frame has rasterised kFramePixelBudget pixels (all sprites together), a
  // sprite that already has a texture of another size gets that one until a later frame,
  // so a zoom spreads its work over frames instead of stalling one.
  // `standIn`, when given, says whether the texture is a nearer size standing in for the
  // wanted one this frame (the frame's rasterising budget was spent).
  TextureId Texture(Renderer& renderer, int pixelWidth, int pixelHeight, bool* standIn = nullptr);
  // Moves on whenever one of its textures is made or let go: a texture id kept from
  // before may be gone.
  std::uint64_t textureGeneration() const { return textureGeneration_; }
  // The sprite's pixels at exactly this size, straight RGBA, top row first.
  std::vector<std::uint32_t> Rasterize(int pixelWidth, int pixelHeight) const;
  // How many textures were rasterised so far; tests watch the cache with it.
  int rasterizations() const { return rasterizations_; }

  // A sprite made in code, whose shapes are written in world units (canvas = size).
  static std::unique_ptr<Sprite> FromShapes(Vector2 size, std::vector<VectorShape> shapes,
                                            Vector2 pivot = {0.5f, 0.5f});
  // Reads the sprite format; null with a logged error when it is unusable. Broken
  // shapes are skipped with a warning naming `source` and the shape's index.
  static std::unique_ptr<Sprite> FromJson(const nlohmann::json& data, const std::string& source);
  // Makes a code-built sprite loadable by resource path, like a file, so that scene
  // fields and object copies can name it. Returns the loaded sprite.
  static Sprite* Define(const std::string& path, Vector2 size, std::vector<VectorShape> shapes,
                        Vector2 pivot = {0.5f, 0.5f});

  // The size step for a wanted size in pixels: powers of 1.25, at most kMaxTextureSize.
  static int BucketSize(int pixels);
  static constexpr int kMaxTextureSize = 2048;
  // Sizes kept per renderer; the least recently used goes first.
  static constexpr int kTexturesPerRenderer = 6;
  static constexpr long kFramePixelBudget = 512 * 1024;

 private:
  struct CachedTexture {
    std::uint64_t renderer;
    int width, height;
    TextureId id;
    std::uint64_t lastUse;
  };

  Vector2 size_, pivot_, canvas_;
  std::vector<VectorShape> shapes_;
  std::vector<CachedTexture> textures_;
  std::uint64_t useClock_ = 0;
  std::uint64_t textureGeneration_ = 0;
  int rasterizations_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace Engine
