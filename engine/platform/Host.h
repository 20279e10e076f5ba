#pragma once
#include <functional>
#include <string>

namespace Engine {

class Renderer;

struct HostOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // Frames to run; -1 runs until the window closes or the game quits.
  int frames = -1;
  // When set: after the last frame, the frame is saved here as a PNG.
  std::string screenshot;
  // In a window: when above 0, every frame advances the game by this many seconds, as a
  // headless frame does, whatever the clock says; a slow machine slows the game rather
  // than changing its steps. 0: the real time between frames.
  float fixedFrameSeconds = 0;
  // Called after every frame, with its index (from 1); return false to stop.
  std::function<bool(int)> afterFrame;
};

// The main loop, over an SDL window or without one.
class Host {
 public:
  // A window with SDL video, events and the SDL renderer. Returns the exit code.
  static int RunWindow(const HostOptions& options);
  // Fixed 1/60 s frames as fast as the CPU allows; no SDL video or audio. Screenshots
  // use SDL's software renderer on an offscreen surface.
  static int RunHeadless(const HostOptions& options);
  // The renderer of the loop that runs now, or null.
  static Renderer* renderer();
};

}  // namespace Engine
