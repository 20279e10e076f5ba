#pragma once
#include <string>

#include "engine/platform/Host.h"

// Tells the player in the window why the game cannot start (a broken design table),
// until they close it, press a key, or the frames of a scripted run are over.
class StartupErrorScreen {
 public:
  static void Show(const std::string& message, const Engine::HostOptions& options);
};
