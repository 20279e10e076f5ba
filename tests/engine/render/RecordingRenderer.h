/*
 * A renderer that puts nothing on a screen and stores what it is given for tests to read. Draw
 * calls pile up until the next Clear, so calls holds what was drawn since then, while clears,
 * textures and the destroyed count last as long as the recorder.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/render/Renderer.h"

namespace TestSupport {

// Keeps every draw call and texture so tests can check what was drawn, in what order.
class RecordingRenderer : public Engine::Renderer {
 public:
  // Holds copies, because the spans passed to DrawTriangles are mere views of the caller's memory.
  struct Call {
    Engine::TextureId texture;
    std::vector<Engine::RenderVertex> vertices;
    std::vector<int> indices;
  };
  struct Texture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool alive = true;
  };

  RecordingRenderer(int width = 800, int height = 600) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Clear(Engine::Color color) override {
    clears.push_back(color);
    calls.clear();
  }
  void DrawTriangles(Engine::TextureId texture, std::span<const Engine::RenderVertex> vertices,
                     std::span<const int> indices) override {
    calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
  }
  Engine::TextureId CreateTexture(int w, int h, const std::uint32_t* rgba) override {
    Engine::TextureId id = next_++;
    Texture& t = textures[id];
    t.width = w;
    t.height = h;
    // Without pixel data the list stays empty, and CentrePixel then throws from at().
    if (rgba) t.pixels.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h));
    return id;
  }
  void DestroyTexture(Engine::TextureId id) override {
    // The entry is marked instead of erased, so its size and pixels can still be read.
    textures[id].alive = false;
    ++destroyed;
  }
  // Clipping is ignored, so recorded vertices may lie outside the clip.
  void SetClip(std::optional<Engine::Rect>) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&, std::string*) override { return false; }
  int drawCalls() const override { return static_cast<int>(calls.size()); }

  // The colour at the middle of a texture, as packed RGBA (R in the low byte).
  std::uint32_t CentrePixel(Engine::TextureId id) const {
    const Texture& t = textures.at(id);
    // Rows lie one after another: in a 4 x 4 texture this is index 2 * 4 + 2 = 10.
    return t.pixels.at(static_cast<size_t>(t.height / 2) * static_cast<size_t>(t.width) + static_cast<size_t>(t.width / 2));
  }
  int aliveTextures() const {
    int n = 0;
    for (auto& [id, t] : textures) n += t.alive;
    return n;
  }

  std::vector<Call> calls;
  std::vector<Engine::Color> clears;
  std::map<Engine::TextureId, Texture> textures;
  int destroyed = 0;

 private:
  int width_, height_;
  // Starts at 1 because the tests take id 0 to mean no texture.
  Engine::TextureId next_ = 1;
};

}  // namespace TestSupport
