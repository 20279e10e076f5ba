#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace Engine {

// A vertex in output pixels (origin top left, y down), with a colour and texture coordinates.
struct RenderVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

using TextureId = std::uint32_t;  // 0 is "no texture"

// Where drawing goes: an SDL renderer (a window or an offscreen surface) or nothing.
// Everything on screen is triangles, optionally textured; text and vector sprites are
// rasterised into textures once and reused.
class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A number no other renderer of this run has had: texture caches key on it, since a
  // new renderer may reuse a dead one's address and its texture ids.
  std::uint64_t serial() const { return serial_; }
  // The live renderer with this serial, or null once it is gone.
  static Renderer* FindBySerial(std::uint64_t serial);
  // False for back ends that keep no pixels; rasterising art for them is wasted work,
  // so callers may pass null pixels to CreateTexture.
  virtual bool drawsPixels() const { return true; }

  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void Clear(Color color) = 0;
  virtual void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                             std::span<const int> indices) = 0;
  // Straight RGBA8 pixels, row by row.
  virtual TextureId CreateTexture(int width, int height, const std::uint32_t* rgba) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual void SetClip(std::optional<Rect> clip) = 0;
  virtual void Present() = 0;
  // Writes what was drawn since the last Clear as a PNG; false with a message on failure.
  virtual bool SaveScreenshot(const std::string& file, std::string* error) = 0;

  // Draw calls since the last Clear; for benchmarks and tests.
  virtual int drawCalls() const = 0;

  // Convenience: a filled axis-aligned rectangle or a textured quad.
  void FillRect(Rect r, Color color);
  void DrawTexture(TextureId texture, Rect destination, Color tint = Color::white(), Rect uv = {0, 0, 1, 1});

 private:
  std::uint64_t serial_;
};

}  // namespace Engine
