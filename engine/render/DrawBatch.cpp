/*
 * Gathers triangles in one vertex list and one index list, and sends them when the texture changes
 * or Flush is called. Begin drops whatever was not flushed, so a run of Add calls must end with
 * Flush.
 */
#include "engine/render/DrawBatch.h"

namespace Engine {

void DrawBatch::Begin(Renderer& renderer) {
  renderer_ = &renderer;
  vertices_.clear();
  indices_.clear();
}

void DrawBatch::Add(TextureId texture, std::span<const RenderVertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (texture != texture_ && !indices_.empty()) Flush();
  texture_ = texture;
  // Indices are shifted past the vertices already gathered: after 4 vertices, index 2 becomes 6.
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.reserve(indices_.size() + indices.size());
  for (int i : indices) indices_.push_back(base + i);
}

void DrawBatch::Flush() {
  if (renderer_ && !indices_.empty()) renderer_->DrawTriangles(texture_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

}  // namespace Engine
