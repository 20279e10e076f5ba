#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Where positioned sounds are heard from. `pause` holds every sound in place (the
// full-screen ads use it) and `volume` scales the whole mix.
class AudioListener final : public Behaviour {
 public:
  static bool pause() { return s_pause; }
  static void SetPause(bool paused) { s_pause = paused; }
  static float volume() { return s_volume; }
  static void SetVolume(float v) { s_volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // Back to playing at full volume (a fresh runtime).
  static void ResetGlobals() {
    s_pause = false;
    s_volume = 1;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline bool s_pause = false;
  static inline float s_volume = 1;
};

}  // namespace Engine
