/*
 * Tracks the live renderers by serial number and builds rectangles out of triangles for any back
 * end. The constructor enters each renderer in the table and the destructor removes it, so a
 * lookup does not return a destroyed one.
 */
#include "engine/render/Renderer.h"

#include <unordered_map>

namespace Engine {

namespace {
std::uint64_t g_nextSerial = 1;
// Built on first use, so even a renderer made during static initialisation finds it ready.
std::unordered_map<std::uint64_t, Renderer*>& liveRenderers() {
  static std::unordered_map<std::uint64_t, Renderer*> live;
  return live;
}
}  // namespace

Renderer::Renderer() : serial_(g_nextSerial++) { liveRenderers()[serial_] = this; }

Renderer::~Renderer() { liveRenderers().erase(serial_); }

Renderer* Renderer::FindBySerial(std::uint64_t serial) {
  auto it = liveRenderers().find(serial);
  return it == liveRenderers().end() ? nullptr : it->second;
}

void Renderer::FillRect(Rect r, Color color) { DrawTexture(0, r, color); }

void Renderer::DrawTexture(TextureId texture, Rect d, Color tint, Rect uv) {
  RenderVertex v[4] = {
      {{d.x, d.y}, tint, {uv.x, uv.y}},
      {{d.x + d.width, d.y}, tint, {uv.x + uv.width, uv.y}},
      {{d.x + d.width, d.y + d.height}, tint, {uv.x + uv.width, uv.y + uv.height}},
      {{d.x, d.y + d.height}, tint, {uv.x, uv.y + uv.height}},
  };
  // Two triangles sharing the top-left to bottom-right diagonal.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, indices);
}

}  // namespace Engine
