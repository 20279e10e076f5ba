/*
 * Runs the game loop in two forms, with an SDL window or headless. The windowed loop drains SDL's
 * events into Input, clears the renderer, ticks the Runtime, presents, and then sleeps off what
 * remains of the frame budget; the headless loop just clears and ticks in fixed steps. Both lend
 * their renderer to the Runtime and to g_renderer for the length of the loop, and take it back
 * after the quit message and before the renderer is destroyed. The exit code is 1 when set-up or
 * the screenshot fails.
 */
#include "engine/platform/Host.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Controllers.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace Engine {

namespace {

Renderer* g_renderer = nullptr;

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep each of these runs
// contiguous and in SDL's order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. A key without a
// mapping gives KeyCode::None, which the loop still queues.
KeyCode MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

// Called after the last tick. With no screenshot asked for there is nothing to do and that counts
// as success; a false result becomes exit code 1 in both loops.
bool Finish(Renderer* renderer, const HostOptions& options) {
  if (options.screenshot.empty()) return true;
  std::string error;
  if (!renderer || !renderer->SaveScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "could not save the screenshot %s: %s\n", options.screenshot.c_str(), error.c_str());
    return false;
  }
  return true;
}

// Window points have y down; the game's screen space is the renderer's output pixels
// with y up (they differ from window points on high-density displays).
Vector2 ScreenPoint(SDL_Window* window, float x, float y) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &pw, &ph);
  // For a 1280x720 window with 2560x1440 output pixels both factors are 2, so the window point
  // (100, 50) becomes (200, 1440 - 100) = (200, 1340). A window size of 0 falls back to factor 1
  // to avoid dividing by zero.
  float sx = w > 0 ? static_cast<float>(pw) / w : 1.0f;
  float sy = h > 0 ? static_cast<float>(ph) / h : 1.0f;
  return {x * sx, static_cast<float>(ph) - y * sy};
}

}  // namespace

Renderer* Host::renderer() { return g_renderer; }

int Host::RunWindow(const HostOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "could not start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = options.width, height = options.height;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size: a window made small and then stretched keeps drawing
    // into its first size on some drivers.
    SDL_DisplayMode desktop;
    // If the desktop mode cannot be read, the size from the options stands.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  SDL_Window* window =
      SDL_CreateWindow("Tumble Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    std::fprintf(stderr, "could not open the window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  std::string error;
  auto renderer = SdlRenderer::ForWindow(window, false, &error);
  if (!renderer) {
    std::fprintf(stderr, "could not create the renderer: %s\n", error.c_str());
    SDL_DestroyWindow(window);
    return 1;
  }
  Runtime& rt = Runtime::Get();
  rt.SetRenderer(renderer.get());
  g_renderer = renderer.get();
  SDL_StartTextInput();
  Input::SetTextEventsAvailable(true);
  // The result is not needed: without controller support the game runs on with keyboard, mouse and
  // touch.
  Controllers::Start();

  int exitCode = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Follows the window's current mode, which F11 flips; the options hold just the mode at the
  // start.
  bool fullscreen = options.fullscreen;
  // A negative frame count loops until a break, and 0 runs no frame at all.
  for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        // The rest of the queue is still drained; the loop ends after that, before another tick.
        case SDL_QUIT: quit = true; break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          }
          // Holding a key makes SDL send repeated key-downs. They are dropped so that one press
          // queues one down; repeated characters still arrive through SDL_TEXTINPUT.
          if (!e.key.repeat) Input::QueueKey(MapKey(e.key.keysym.sym), true);
          break;
        case SDL_KEYUP: Input::QueueKey(MapKey(e.key.keysym.sym), false); break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
          // SDL can also report a touch as mouse events. Those are skipped here and below, because
          // the finger events already deliver the touch and it would count twice. The mouse is
          // pointer -1, which no finger can share, as finger ids are masked to 0 or more.
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::QueuePointerDown(-1, ScreenPoint(window, e.button.x, e.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::QueuePointerUp(-1, ScreenPoint(window, e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Vector2 p = ScreenPoint(window, e.motion.x, e.motion.y);
            Input::QueueMouseMove(p);
            Input::QueuePointerMove(-1, p);
          }
          break;
        case SDL_MOUSEWHEEL:
          if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped direction means the system's scroll setting has reversed the values;
            // multiplying by -1 turns them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueMouseWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int w = 0, h = 0;
          SDL_GetRendererOutputSize(renderer->sdl(), &w, &h);
          // Finger ids are large; the low bits are unique among fingers down at once.
          int id = static_cast<int>(e.tfinger.fingerId & 0x7FFF);
          // Finger positions are fractions of the window with y down, so they scale straight to
          // output pixels: y = 0.25 on a 720-pixel-high output gives 0.75 * 720 = 540.
          Vector2 p{e.tfinger.x * w, (1.0f - e.tfinger.y) * h};
          if (e.type == SDL_FINGERDOWN) Input::QueuePointerDown(id, p);
          else if (e.type == SDL_FINGERUP) Input::QueuePointerUp(id, p);
          else Input::QueuePointerMove(id, p);
          break;
        }
        case SDL_WINDOWEVENT:
          // A new size (full screen, a resize) is drawn whole, not in the old corner.
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_RenderSetViewport(renderer->sdl(), nullptr);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.SendApplicationPause(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.SendApplicationPause(false);
          break;
        default: Controllers::HandleEvent(e); break;
      }
    }
    if (quit || Application::quitRequested()) break;
    // Read after the events and before the tick, so dt spans from this point in one frame to the
    // same point in the next, sleep included.
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / freq);
    last = now;
    renderer->Clear(Color(0, 0, 0, 1));
    // The first frame has no earlier one to measure against and takes 1/60 s.
    rt.Tick(frame == 1 ? 1.0f / 60.0f : options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : dt);
    // Saved before Present, since SDL does not keep the back buffer's contents after presenting. A
    // run that ends before its last frame saves nothing.
    if (options.frames > 0 && frame == options.frames && !Finish(renderer.get(), options)) exitCode = 1;
    renderer->Present();
    if (options.afterFrame && !options.afterFrame(frame)) break;
    int fps = Application::targetFrameRate();
    if (fps > 0) {
      // At 60 frames per second the budget is 16.67 ms; after 10 ms of work the remaining 6.67 is
      // cut to a 6 ms delay. A target of 0 or less means no sleep.
      double budget = 1.0 / fps;
      double spent = (SDL_GetPerformanceCounter() - now) / freq;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  // Sent while the renderer is still set, so code that runs on quit can reach it. The renderer is
  // destroyed after both pointers to it are cleared, and before the window it draws into.
  rt.SendApplicationQuit();
  rt.SetRenderer(nullptr);
  g_renderer = nullptr;
  SDL_StopTextInput();
  Input::SetTextEventsAvailable(false);
  Controllers::Stop();
  renderer.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return exitCode;
}

int Host::RunHeadless(const HostOptions& options) {
  Application::SetHeadless(true);
  std::unique_ptr<Renderer> renderer;
  // Pixels are needed just for a screenshot; without one a NullRenderer of the same size stands
  // in, and no SDL renderer is made.
  if (!options.screenshot.empty()) {
    std::string error;
    auto offscreen = SdlRenderer::Offscreen(options.width, options.height, &error);
    if (!offscreen) {
      std::fprintf(stderr, "could not create the offscreen renderer: %s\n", error.c_str());
      return 1;
    }
    renderer = std::move(offscreen);
  } else {
    renderer = std::make_unique<NullRenderer>(options.width, options.height);
  }
  Runtime& rt = Runtime::Get();
  rt.SetRenderer(renderer.get());
  g_renderer = renderer.get();
  int exitCode = 0;
  for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
    if (Application::quitRequested()) break;
    renderer->Clear(Color(0, 0, 0, 1));
    // The step ignores the clock, so game time depends on the frame count alone: 600 frames are 10
    // seconds however long they take.
    rt.Tick(1.0f / 60.0f);
    if (options.frames > 0 && frame == options.frames && !Finish(renderer.get(), options)) exitCode = 1;
    if (options.afterFrame && !options.afterFrame(frame)) break;
  }
  rt.SendApplicationQuit();
  rt.SetRenderer(nullptr);
  g_renderer = nullptr;
  return exitCode;
}

}  // namespace Engine
