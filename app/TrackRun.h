#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/PedalTape.h"
#include "app/TrackBot.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace GameCode {
class EndlessMapController;
class MonsterControll;
class LevelController;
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
    // A level as the player counts them (1 is the table's first level), or an endless
    // map (1 is the first); started through the game's own flow.
    std::optional<int> level;
    std::optional<int> endless;
    // Soak runs of an endless map: each result screen is followed by a retry, as the
    // player would play again, until the frames run out.
    bool soak = false;
  };

  // Checks a level or endless number against the tables and the build list; call
  // before the game starts, with the assets in place. False with the reason.
  static bool CheckLevel(const Options& options, std::string* error);
  // Makes the game's first frame start the chosen level or endless map.
  static void StartChosenLevel(const Options& options);
  static void ClearChosenLevel();

  // Checks the options against the loaded scene and the car table, loads the tape and
  // picks the car. False with the reason: a bad value, for the usage text.
  bool Begin(const Options& options, std::string* error);
  // Before frame `frame` (from 1): queues the keys of its pedals.
  void BeforeFrame(int frame);
  // After each frame: follows the car for the outcome.
  void AfterFrame(int frame);
  // Writes the recorded tape if one was asked for; false with the reason.
  bool End(std::string* error);
  // The pedals played so far, frame by frame.
  const PedalTape& Played() const { return recorded_; }

  // Whether the scene has a car to report on.
  bool HasCar() const;
  // Whether a level has reached its result screen (success or failure).
  bool LevelOver() const { return levelOver_; }
  // In a soak: leaves the result screen for a new run of the same map; false when the
  // run cannot be retried (not a soak, or the level is not over).
  bool Retry();
  // result ("finish", "fail" or "running" on the test track; "success", "fail" or
  // "running" in a level), car, x, y, maxX, carState, hp, flips, and the frame the car
  // passed the end (finishFrame, null until then). A level adds level, time, mascots,
  // gold, diamonds, mascotsLeft (the names of the mascots still alive), distanceLeft and
  // failType; an endless map adds distance (as its result screen counts it), pieces (live
  // road pieces), piecesMade and road (the template index of each live piece, left to right);
  // a soak adds runs (started) and piecesMax (the most live pieces seen in any frame).
  nlohmann::json Outcome() const;

  static int CarCount();

 private:
  GameCode::PlayerCarController* Car() const;
  // Found once, when the scene is in: a scan of every object is too dear for each frame.
  GameCode::TestTrackController* Track() const;
  PedalFrame PedalsFor(int frame);
  // A guide step waiting for a tap gets one where a player would tap: on its highlight,
  // through the UI's own pointer handling, after a moment to read it.
  void TapGuide();
  GameCode::LevelController* Level() const;
  // Whether a boss monster is close behind the car; the monster is found once, when the
  // level's car is first asked about (a boss comes with its scene).
  bool Chased(const GameCode::PlayerCarController& car) const;
  GameCode::EndlessMapController* EndlessMap() const;

  mutable Engine::Ref<GameCode::TestTrackController> track_;
  mutable bool trackSearched_ = false;
  mutable Engine::Ref<GameCode::MonsterControll> monster_;
  mutable bool monsterSearched_ = false;
  mutable Engine::Ref<GameCode::EndlessMapController> endlessMap_;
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
  bool levelOver_ = false;
  int runs_ = 1;
  int piecesMax_ = 0;
  int guideFrames_ = 0;  // frames the current guide step has shown
  bool tapDown_ = false;
  Engine::Vector2 tapAt_;
};
