#pragma once
#include <optional>

#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"

// Replays in the game window: every finished level run is kept (through ReplayRecorder, as
// the headless runner keeps its runs), the result screens' Replay button plays the run just
// finished as a film, and the film ends at its result, or when the player leaves it, on the
// level selection with a toast saying how the film went.
class ReplayWindow {
 public:
  // Installs the game's replay hooks; they go with this object.
  ReplayWindow();
  ~ReplayWindow();
  ReplayWindow(const ReplayWindow&) = delete;
  ReplayWindow& operator=(const ReplayWindow&) = delete;

  // Before each frame: the film's pedals.
  void BeforeFrame();
  // After each frame: keeps runs, follows the film, and does what the buttons asked.
  void AfterFrame();
  // Plays a kept run (one from the replay folder) from the next frame on.
  void PlayRun(Replay run) { pending_ = std::move(run); }

  const ReplayRecorder& recorder() const { return recorder_; }
  // The film playing now, or null.
  const ReplayPlayer* film() const { return film_ ? &*film_ : nullptr; }
  // How the last film ended, as the toast said it, and its check.
  const std::string& lastToast() const { return lastToast_; }
  const std::optional<ReplayCheck>& lastCheck() const { return lastCheck_; }

  static constexpr const char* kOverMatched = "Replay over: it followed the recorded run to the end";
  static constexpr const char* kOverLeft = "Replay stopped";

 private:
  bool CanReplay() const;
  static bool GameUp();
  void Play(Replay run);
  void Stop(bool finished);

  ReplayRecorder recorder_;
  std::optional<ReplayPlayer> film_;
  std::optional<Replay> pending_;
  bool waitingForUnload_ = false;
  bool unloaded_ = false;
  std::optional<ReplayCheck> lastCheck_;
  bool leaveAsked_ = false;
  bool finishAsked_ = false;
  std::string lastToast_;
};
