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

  const ReplayRecorder& recorder() const { return recorder_; }
  // The film playing now, or null.
  const ReplayPlayer* film() const { return film_ ? &*film_ : nullptr; }
  // How the last film ended, as the toast said it.
  const std::string& lastToast() const { return lastToast_; }

  static constexpr const char* kOverMatched = "Replay over: it followed the recorded run to the end";
  static constexpr const char* kOverLeft = "Replay stopped";

 private:
  bool CanReplay() const;
  void Play();
  void Stop(bool finished);

  ReplayRecorder recorder_;
  std::optional<ReplayPlayer> film_;
  bool playAsked_ = false;
  bool leaveAsked_ = false;
  bool finishAsked_ = false;
  std::string lastToast_;
};
