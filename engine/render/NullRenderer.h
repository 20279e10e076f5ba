/*
 * Stands in for a real back end by accepting calls without rasterising: the size is just two
 * stored numbers, and a counter records triangle submissions.
 */
#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

// Draws nothing and counts what it was asked to draw; the headless runs use it.
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool drawsPixels() const override { return false; }
  // Restarts the count, so drawCalls() covers what came after the latest Clear.
  void Clear(Color) override { drawCalls_ = 0; }
  void DrawTriangles(TextureId, std::span<const RenderVertex>, std::span<const int>) override { ++drawCalls_; }
  // Ids count up from 1 because 0 means no texture; the pixels are not read, so null will do.
  TextureId CreateTexture(int, int, const std::uint32_t*) override { return nextTexture_++; }
  void DestroyTexture(TextureId) override {}
  void SetClip(std::optional<Rect>) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&, std::string* error) override {
    if (error) *error = "the null renderer keeps no pixels";
    return false;
  }
  int drawCalls() const override { return drawCalls_; }
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_, height_;
  int drawCalls_ = 0;
  TextureId nextTexture_ = 1;
};

}  // namespace Engine
