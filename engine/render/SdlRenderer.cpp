/*
 * Draws the engine's triangles through SDL, into a window or an offscreen surface. Both factories
 * create the SDL renderer, turn on alpha blending and note whether SDL's software rasteriser is in
 * use. DrawTriangles converts vertices into a reused buffer and, for that rasteriser, cuts large
 * triangles before passing them on. Textures are known to callers by number, and the map from
 * number to SDL texture owns them until they are destroyed.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string_view>

namespace Engine {

namespace {
SDL_Color ToSdl(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// SDL's software rasteriser overflows (and crashes) on textured triangles close to a screen
// in size, so the software path draws those as pieces no larger than this on a side.
constexpr float kLargestSoftwareTriangle = 512.0f;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  // Rounds halves up; the sum is done in int, so 255 and 255 give 255 and do not wrap.
  auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// Measures the bounding box and not the edges: 600 wide and 10 high is already too large.
bool TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  auto extent = [](float p, float q, float r) { return std::max({p, q, r}) - std::min({p, q, r}); };
  return extent(a.position.x, b.position.x, c.position.x) > kLargestSoftwareTriangle ||
         extent(a.position.y, b.position.y, c.position.y) > kLargestSoftwareTriangle;
}

// Appends triangle (a, b, c) of `vertices`, cut into four at its edge midpoints until the
// pieces are small enough. Colours and texture coordinates are affine, so the picture is the same.
void AppendSplit(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int a, int b, int c, int depth) {
  // The depth limit ends the recursion even for coordinates so large that halving would not bring
  // them under the limit.
  if (depth == 0 || !TooLarge(vertices[a], vertices[b], vertices[c])) {
    indices.insert(indices.end(), {a, b, c});
    return;
  }
  // New points go at the end and are named by index, because growing the vector may move its
  // contents and leave references dangling.
  const int ab = static_cast<int>(vertices.size());
  vertices.push_back(Midpoint(vertices[a], vertices[b]));
  vertices.push_back(Midpoint(vertices[b], vertices[c]));
  vertices.push_back(Midpoint(vertices[c], vertices[a]));
  const int bc = ab + 1, ca = ab + 2;
  // Three corner pieces and the middle one, each half as large on a side.
  AppendSplit(vertices, indices, a, ab, ca, depth - 1);
  AppendSplit(vertices, indices, ab, b, bc, depth - 1);
  AppendSplit(vertices, indices, ca, bc, c, depth - 1);
  AppendSplit(vertices, indices, ab, bc, ca, depth - 1);
}
}  // namespace

// Falls back to software when no accelerated renderer can be had, and fails only if that is
// refused too. The window stays the caller's: the destructor does not destroy it.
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
  r->NoteRendererKind();
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, std::string* error) {
  auto r = std::unique_ptr<SdlRenderer>(new SdlRenderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Draws straight into the surface, which therefore has to outlive the renderer.
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->NoteRendererKind();
  return r;
}

// The order matters: textures belong to the renderer, and destroying it first would free them
// before this loop reaches them. The surface goes last because the renderer draws into it.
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
    // An unknown or already destroyed id drops the draw, and it is not counted.
    if (it == textures_.end()) return;
    tex = it->second;
  }
  vertices_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const RenderVertex& v = vertices[i];
    vertices_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
  }
  // With no indices SDL takes the vertices in order, three to a triangle.
  const int* drawnIndices = indices.empty() ? nullptr : indices.data();
  int drawnCount = static_cast<int>(indices.size());
  if (softwareRasteriser_) {
    // Has to follow the conversion above, since it appends midpoints to vertices_. The vertex
    // count passed to SDL is read afterwards and so includes them.
    SplitLargeTriangles(indices);
    drawnIndices = indices_.data();
    drawnCount = static_cast<int>(indices_.size());
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), drawnIndices, drawnCount);
  // Counts one per request, however many pieces it was cut into.
  ++drawCalls_;
}

void SdlRenderer::NoteRendererKind() {
  SDL_RendererInfo info{};
  // Asks SDL what it really made, because a request for acceleration may have ended in the
  // software fallback. If the query fails, triangles are not split.
  softwareRasteriser_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name) == "software";
}

void SdlRenderer::SplitLargeTriangles(std::span<const int> indices) {
  indices_.clear();
  const int count = indices.empty() ? static_cast<int>(vertices_.size()) : static_cast<int>(indices.size());
  // One or two indices left over at the end form no triangle and are skipped.
  for (int i = 0; i + 2 < count; i += 3) {
    const int a = indices.empty() ? i : indices[i], b = indices.empty() ? i + 1 : indices[i + 1],
              c = indices.empty() ? i + 2 : indices[i + 2];
    // Eight halvings bring a triangle of any on-screen size under the limit.
    AppendSplit(vertices_, indices_, a, b, c, 8);
  }
}

// Returns 0, the number for no texture, when SDL cannot create it.
TextureId SdlRenderer::CreateTexture(int width, int height, const std::uint32_t* rgba) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) return 0;
  // A row is four bytes a pixel with no padding. Null pixels skip the upload but still give a
  // usable id.
  if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = nextTexture_++;
  textures_[id] = tex;
  return id;
}

// An unknown id is ignored, so destroying a texture twice does no harm.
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
  // Fractions are cut off, so a left edge of 10.7 clips at 10.
  SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->width),
             static_cast<int>(clip->height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Present() {
  // An offscreen renderer has no window to show, and its picture is already in the surface.
  if (window_) SDL_RenderPresent(renderer_);
}

// Reads the renderer's pixels back into a temporary surface, which is freed on success and failure
// alike once it exists.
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
    // Alpha is the top byte in this format. One flat loop is enough because four-byte pixels leave
    // no padding between rows.
    for (int i = 0; i < w * h; ++i) px[i] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok && error) *error = SDL_GetError();
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace Engine
