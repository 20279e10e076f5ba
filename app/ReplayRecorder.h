#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "engine/core/Ref.h"

namespace GameCode {
class PlayerCarController;
}

// Follows the game frame by frame and keeps every finished run of a numbered or endless
// level as a replay in the data folder's "replays/". What it records is what the car was
// given: the pedals as held when the HUD's pedals ran each frame, whatever pressed them (a
// finger, the mouse, a key, a controller, the runner), counted from the car's first frame;
// with them the level, the car and its part levels, the super start, the guide steps and
// their taps, an endless road's seed, and a hash each second. The headless runner and the
// game window keep runs through this one piece. A replay playing is not recorded.
class ReplayRecorder {
 public:
  // Call after every frame.
  void AfterFrame();
  // False: follows runs and remembers the last, but writes no file.
  bool keep = true;

  // The last run that reached its result screen, and the file it went to (none when it
  // was not kept, with the reason in LastError).
  const std::optional<Replay>& LastRun() const { return last_; }
  const std::optional<std::filesystem::path>& LastFile() const { return lastFile_; }
  const std::string& LastError() const { return lastError_; }
  // Whether a run is being recorded now.
  bool Recording() const { return take_.has_value(); }
  // The run being recorded, as far as it has gone, with its hashes so far; none when no
  // run is being recorded.
  std::optional<Replay> SoFar() const;

  // The replay fields of the game as it is now, for a run whose car appeared in this frame.
  static Replay Start(const GameCode::PlayerCarController& car);

 private:
  struct Take {
    Replay run;
    int origin = 0;  // the frame the car appeared in
    ReplayCheck check;
  };
  void Finish(Take& take);

  std::optional<Take> take_;
  Engine::Ref<GameCode::PlayerCarController> car_;
  std::optional<Replay> last_;
  std::optional<std::filesystem::path> lastFile_;
  std::string lastError_;
};
