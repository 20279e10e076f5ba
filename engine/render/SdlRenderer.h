#pragma once
#include <SDL.h>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

// Draws through SDL_Renderer: into a window, or into an offscreen surface with SDL's
// software renderer (screenshots of headless runs; no video driver needed).
class SdlRenderer final : public Renderer {
 public:
  // For a window; null on failure, with the reason in `error`.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool software, std::string* error);
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, std::string* error);
  ~SdlRenderer() override;

  int width() const override;
  int height() const override;
  void Clear(Color color) override;
  void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices, std::span<const int> indices) override;
  TextureId CreateTexture(int width, int height, const std::uint32_t* rgba) override;
  void DestroyTexture(TextureId texture) override;
  void SetClip(std::optional<Rect> clip) override;
  void Present() override;
  bool SaveScreenshot(const std::string& file, std::string* error) override;
  int drawCalls() const override { return drawCalls_; }

  SDL_Renderer* sdl() const { return renderer_; }

 private:
  SdlRenderer() = default;
  void NoteRendererKind();
  void SplitLargeTriangles(std::span<const int> indices);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  TextureId nextTexture_ = 1;
  int drawCalls_ = 0;
  bool softwareRasteriser_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Engine
