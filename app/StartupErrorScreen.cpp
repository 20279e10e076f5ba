/*
 * Puts a start-up failure on screen with no help from the game's own scenes. Show opens its own
 * window and software renderer, turns the title, the message and the footer into textures once
 * through MakeBlock, and then redraws them each frame until an input event or the frame limit ends
 * the loop. Each Block owns a texture that Show must destroy before the renderer. On the last
 * permitted frame SavePng can copy the finished picture to a file.
 */
#include "app/StartupErrorScreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace {

// One block of text drawn by the game's own text layout: the table messages are
// Chinese, and the UI font falls back to the CJK font for them glyph by glyph.
struct Block {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

Block MakeBlock(SDL_Renderer* renderer, const std::string& text, Engine::FontStyle style, int pixels, int maxWidth,
                Engine::Color color) {
  // An empty layout comes back with no texture, and Draw skips such a block, so callers need no
  // check of their own.
  Block block;
  const auto runs = Engine::RichText::Parse(text, false, color, style);
  const Engine::TextLayout layout = Engine::TextLayout::Build(runs, pixels, maxWidth, 1.2f);
  const auto rgba = layout.Rasterize(layout.lineCount(), 0.5f, block.w, block.h);
  if (block.w <= 0 || block.h <= 0) return block;
  block.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, block.w, block.h);
  if (block.texture) {
    // The pitch is four bytes a pixel, as the rasterized rows are packed without padding: a block
    // 300 wide has rows of 1200 bytes.
    SDL_UpdateTexture(block.texture, nullptr, rgba.data(), block.w * 4);
    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
  }
  return block;
}

void Draw(SDL_Renderer* renderer, const Block& block, int centreX, int top) {
  if (!block.texture) return;
  SDL_Rect dst{centreX - block.w / 2, top, block.w, block.h};
  SDL_RenderCopy(renderer, block.texture, nullptr, &dst);
}

bool SavePng(SDL_Renderer* renderer, const std::string& file) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    auto* px = static_cast<std::uint32_t*>(shot->pixels);
    // The top byte of an ABGR8888 pixel is its alpha. Setting it to 255 keeps the PNG opaque
    // whatever alpha the renderer left behind. One index can run over the whole picture because
    // rows of 32-bit pixels need no padding.
    for (int i = 0; i < w * h; ++i) px[i] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace

void StartupErrorScreen::Show(const std::string& message, const Engine::HostOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
  SDL_Window* window = SDL_CreateWindow("Tumble Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE);
  // A software renderer works without a usable graphics driver. If the window or the renderer
  // fails, the loop below is skipped and the function falls through to the clean-up.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  Block title, body, footer;
  // Sizes follow the window height, as the game's screens do.
  const float unit = std::max(0.5f, options.height / 720.0f);
  // In a 1280 by 720 window this is min(1200, 900) = 900, and a narrower window of 800 gives 720,
  // which leaves 40 at each side.
  const int panelWidth = std::min(options.width - static_cast<int>(80 * unit), static_cast<int>(900 * unit));
  if (renderer) {
    title = MakeBlock(renderer, "Tumble Road cannot start", Engine::FontStyle::Bold, static_cast<int>(44 * unit),
                      panelWidth, Engine::Color(1, 0.88f, 0.4f, 1));
    body = MakeBlock(renderer, message, Engine::FontStyle::Normal, static_cast<int>(26 * unit),
                     panelWidth - static_cast<int>(80 * unit), Engine::Color::white());
    footer = MakeBlock(renderer, "A game file is damaged. Reinstalling the game mends it.\nPress any key to quit.",
                       Engine::FontStyle::Normal, static_cast<int>(22 * unit), panelWidth,
                       Engine::Color(0.85f, 0.85f, 0.9f, 1));
  }
  // A scripted run (--frames) must never wait for a person.
  const int maxFrames = options.frames > 0 ? options.frames : 60 * 60;
  const int pad = static_cast<int>(40 * unit), gap = static_cast<int>(28 * unit);
  // With no frame count the screen closes itself after 3600 frames, about a minute at 16 ms each.
  for (int frame = 0; renderer && frame < maxFrames; ++frame) {
    SDL_Event e;
    bool done = false;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN ||
          e.type == SDL_CONTROLLERBUTTONDOWN)
        done = true;
    // Leaving here skips the drawing, so a key pressed early also means that no screenshot is
    // written.
    if (done) break;
    int w = options.width, h = options.height;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_SetRenderDrawColor(renderer, 26, 32, 48, 255);
    SDL_RenderClear(renderer);
    // Title, then the message on its panel, then what to do: one block in the middle.
    const int panelH = body.h + 2 * pad;
    const int total = title.h + gap + panelH + gap + footer.h;
    // A message too tall for the window starts at the gap instead of above the top edge: with h
    // 720 and total 800 the centred value is -40, so y becomes 28.
    int y = std::max(gap, (h - total) / 2);
    Draw(renderer, title, w / 2, y);
    y += title.h + gap;
    const SDL_Rect panel{w / 2 - panelWidth / 2, y, panelWidth, panelH};
    SDL_SetRenderDrawColor(renderer, 120, 24, 30, 255);
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 220, 70, 70, 255);
    SDL_RenderDrawRect(renderer, &panel);
    Draw(renderer, body, w / 2, y + pad);
    y += panelH + gap;
    Draw(renderer, footer, w / 2, y);
    // The pixels are read before the present, since SDL does not promise the back buffer's
    // contents after it.
    if (frame == maxFrames - 1 && !options.screenshot.empty() && !SavePng(renderer, options.screenshot))
      std::fprintf(stderr, "could not save %s: %s\n", options.screenshot.c_str(), SDL_GetError());
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  // Textures go first, because destroying the renderer frees its textures and would leave these
  // pointers dangling.
  for (const Block* b : {&title, &body, &footer})
    if (b->texture) SDL_DestroyTexture(b->texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
