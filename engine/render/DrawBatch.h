#pragma once
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

// Gathers triangles and hands them to the renderer in as few calls as the draw order
// allows: consecutive draws with the same texture become one call.
class DrawBatch {
 public:
  void Begin(Renderer& renderer);
  // `indices` refer to `vertices`.
  void Add(TextureId texture, std::span<const RenderVertex> vertices, std::span<const int> indices);
  // Sends what is gathered.
  void Flush();

 private:
  Renderer* renderer_ = nullptr;
  TextureId texture_ = 0;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Engine
