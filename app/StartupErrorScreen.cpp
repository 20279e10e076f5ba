#include "app/StartupErrorScreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void StartupErrorScreen::Show(const std::string& message, const Engine::HostOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
  SDL_Window* window = SDL_CreateWindow("Tumble Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  bool ttf = TTF_WasInit() || TTF_Init() == 0;
  TTF_Font* font = ttf ? TTF_OpenFont(kFont, 26) : nullptr;
  SDL_Texture* text = nullptr;
  int tw = 0, th = 0;
  if (renderer && font) {
    std::string shown = "Tumble Road cannot start:\n\n" + message + "\n\nPress any key to quit.";
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(options.width - 120));
    if (s) {
      text = SDL_CreateTextureFromSurface(renderer, s);
      tw = s->w;
      th = s->h;
      SDL_FreeSurface(s);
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
  if (font) TTF_CloseFont(font);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
