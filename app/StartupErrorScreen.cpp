#include "app/StartupErrorScreen.h"

#include <SDL.h>

#include <cstdio>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

void StartupErrorScreen::Show(const std::string& message, const Engine::HostOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
  SDL_Window* window = SDL_CreateWindow("Tumble Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* text = nullptr;
  int tw = 0, th = 0;
  if (renderer) {
    // The game's own text layout: the table messages are Chinese, and the UI font
    // falls back to the CJK font for them glyph by glyph.
    const std::string shown = "Tumble Road cannot start:\n\n" + message + "\n\nPress any key to quit.";
    const auto runs = Engine::RichText::Parse(shown, false, Engine::Color::white(), Engine::FontStyle::Normal);
    const Engine::TextLayout layout = Engine::TextLayout::Build(runs, 26, options.width - 120, 1.2f);
    const auto pixels = layout.Rasterize(layout.lineCount(), 0, tw, th);
    text = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (text) {
      SDL_UpdateTexture(text, nullptr, pixels.data(), tw * 4);
      SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
    }
  }
  // A scripted run (--frames) must never wait for a person.
  const int maxFrames = options.frames > 0 ? options.frames : 60 * 60;
  for (int frame = 0; renderer && frame < maxFrames; ++frame) {
    SDL_Event e;
    bool done = false;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) done = true;
    if (done) break;
    SDL_SetRenderDrawColor(renderer, 120, 24, 30, 255);
    SDL_RenderClear(renderer);
    if (text) {
      SDL_Rect dst{60, 60, tw, th};
      SDL_RenderCopy(renderer, text, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  if (text) SDL_DestroyTexture(text);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
