#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/PedalTape.h"
#include "app/TrackBot.h"
#include "engine/core/Ref.h"

namespace GameCode {
class PlayerCarController;
class TestTrackController;
}  // namespace GameCode

// A headless run of a scene with the player's car: which car, where the pedals come
// from (a tape, the bot, or nobody), the tape it records, and the outcome line.
// The pedals go in as keys, through the same pedal behaviour a player uses.
class TrackRun {
 public:
  struct Options {
    std::optional<int> car;
    std::optional<std::string> tape;    // pedals to play
    std::optional<std::string> record;  // where to write the pedals played
    bool bot = false;
  };

  // Checks the options against the loaded scene and the car table, loads the tape and
  // picks the car. False with the reason: a bad value, for the usage text.
  bool Begin(const Options& options, std::string* error);
  // Before frame `frame` (from 1): queues the keys of its pedals.
  void BeforeFrame(int frame);
  // After each frame: follows the car for the outcome.
  void AfterFrame(int frame);
  // Writes the recorded tape if one was asked for; false with the reason.
  bool End(std::string* error);

  // Whether the scene has a car to report on.
  bool HasCar() const;
  // result ("finish", "fail" or "running"), car, x, maxX, carState, hp, flips, and the
  // frame the car passed the end (finishFrame, null until then).
  nlohmann::json Outcome() const;

  static int CarCount();

 private:
  GameCode::PlayerCarController* Car() const;
  // Found once, when the scene is in: a scan of every object is too dear for each frame.
  GameCode::TestTrackController* Track() const;
  PedalFrame PedalsFor(int frame);

  mutable Engine::Ref<GameCode::TestTrackController> track_;
  mutable bool trackSearched_ = false;
  Options options_;
  std::optional<PedalTape> playing_;
  PedalTape recorded_;
  TrackBot bot_;
  PedalFrame held_;
  std::optional<int> carID_;
  float maxX_ = 0;
  bool seenCar_ = false;
  int flips_ = 0;
  bool charged_ = false;  // a Nitrogen charge was waiting after the last frame
  std::string result_ = "running";
  int finishFrame_ = 0;  // the frame the car passed the end marker, 0 before
};
