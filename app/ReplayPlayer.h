#pragma once
#include <optional>

#include "app/Replay.h"
#include "engine/core/Ref.h"

namespace GameCode {
class PlayerCarController;
}

// Plays a kept run again as a film, headless or in the window alike: the game goes into
// replay mode with the recorded car, part levels, super start, guide steps and road; from
// the car's first frame the tape presses the pedals (no device does) and the guide taps
// come where they came; each second's hash is checked and the first mismatch is told to
// the HUD once.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay run) : run_(std::move(run)), check_(run_.hashes) {}

  // Replay mode on; call before the film's level starts.
  void Begin();
  // Starts the film's level through the game's own flow (the window; the headless runner
  // starts it from the first frame instead).
  void StartLevel() const;
  // Before each frame: the tape's pedals and taps for the coming frame.
  void BeforeFrame();
  // After each frame: follows the car and checks the hash.
  void AfterFrame();
  // Whether the film's level reached its result screen.
  bool Over() const { return over_; }
  // The frame the film's car appeared in; none before.
  std::optional<int> Origin() const { return origin_; }
  // Replay mode off, the player's car choice and part levels back; the check is finished.
  void End();

  const Replay& run() const { return run_; }
  const ReplayCheck& check() const { return check_; }
  // Whether the car and part levels driven were the recording's.
  bool SameCar(const nlohmann::json& outcome) const;

 private:
  Replay run_;
  ReplayCheck check_;
  Engine::Ref<GameCode::PlayerCarController> car_;
  // The car of the level the film was started from, still there until its scene goes.
  Engine::Ref<GameCode::PlayerCarController> before_;
  std::optional<int> origin_;  // the frame the film's car appeared in
  bool holding_ = false;       // holding the game where the recording was held
  float heldScale_ = 1;        // the time scale to go back to
  bool over_ = false;
  bool ended_ = false;
};
