#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

namespace {
SDL_Color ToSdl(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool software, std::string* error) {
  auto r = std::unique_ptr<SdlRenderer>(new SdlRenderer());
  r->window_ = window;
  Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  r->renderer_ = SDL_CreateRenderer(window, -1, flags);
  if (!r->renderer_ && !software) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, std::string* error) {
  auto r = std::unique_ptr<SdlRenderer>(new SdlRenderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::Clear(Color color) {
  SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
  SDL_RenderClear(renderer_);
  drawCalls_ = 0;
}

void SdlRenderer::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices) {
  if (vertices.empty()) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    tex = it->second;
  }
  static thread_local std::vector<SDL_Vertex> buffer;
  buffer.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const RenderVertex& v = vertices[i];
    buffer[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(renderer_, tex, buffer.data(), static_cast<int>(buffer.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  ++drawCalls_;
}

TextureId SdlRenderer::CreateTexture(int width, int height, const std::uint32_t* rgba) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) return 0;
  if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = nextTexture_++;
  textures_[id] = tex;
  return id;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
             static_cast<int>(clip->height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::SaveScreenshot(const std::string& file, std::string* error) {
  int w = width(), h = height();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!shot) {
    if (error) *error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // Opaque: a PNG of the screen has no use for the back buffer's alpha.
    auto* px = static_cast<std::uint32_t*>(shot->pixels);
    for (int i = 0; i < w * h; ++i) px[i] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok && error) *error = SDL_GetError();
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace Engine
