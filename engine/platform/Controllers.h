#pragma once
#include <SDL.h>

namespace Engine {

// Game controllers through SDL's game-controller API: pads plugged in before or during
// the run are opened, their buttons and axes go to Input, and an unplugged pad lets go of
// everything it held.
class Controllers {
 public:
  // Starts SDL's controller subsystem and opens the pads already plugged in.
  static bool Start();
  static void Stop();
  // Handles a controller event; false for any other event.
  static bool HandleEvent(const SDL_Event& event);
  static int openCount();
};

}  // namespace Engine
