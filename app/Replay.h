#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PedalTape.h"
#include "vehicle/CarPoseTrack.h"

// A finished run kept to be played again: the pedal tape (the fields a tape file has), what
// was played and with what, and a hash of the car's state after every second of game time,
// so a re-run can tell where it left the recorded road.
//   {"format": "tumbleroad-pedals", "version": 1, "segments": [...],
//    "replay": {"mode": "level", "number": 3, "car": 0, "upgrades": {...},
//               "result": "success", "time": 41, "distance": 0, "savedAt": ms,
//               "hashes": ["0123456789abcdef", ...], "superStart": false,
//               "guides": ["HPDeduction", ...], "taps": [130, ...], "holds": [40, ...],
//               "pedalTaps": [[frame, accelerator, brake], ...], "roadSeed": n},
//    "poses": {...}}
// "poses" (the car's bodies every few steps, for its ghost; see CarPoseTrack) is left out
// by older files: those load and show no ghost.
// "car" stays out of the tape part: on a level the game's flow picks the car.
struct Replay {
  static constexpr int kFramesPerHash = 60;

  PedalTape tape;
  std::string mode = "level";  // "level" or "endless"
  int number = 0;              // as the player counts them, from 1
  int car = 0;
  nlohmann::json upgrades = nlohmann::json::object();
  std::string result;
  int time = 0;
  int distance = 0;
  std::int64_t savedAt = 0;
  std::vector<std::string> hashes;
  // What else the run's simulation depended on: the super start, the in-level guide steps
  // it began with (by name), the frames in which a tap moved the game on (a guide step,
  // the finish's slow motion) and an endless map's road seed. The tape, the taps and the
  // hashes count frames from the car's first frame.
  bool superStart = false;
  std::vector<std::string> guides;
  std::vector<int> taps;
  // The frames in which the game was held (a full-screen ad covered it): no game time
  // passed in them. A film shows no ad and holds the game in the same frames instead.
  std::vector<int> holds;
  // The frames in which a pedal went down more often than the tape shows (a tap pressed
  // and let go within the frame): how many times each, accelerator and brake.
  struct PedalTapFrame {
    int frame = 0;
    int accelerator = 0;
    int brake = 0;
    bool operator==(const PedalTapFrame&) const = default;
  };
  std::vector<PedalTapFrame> pedalTaps;
  // Those of frame `frame`, or none.
  const PedalTapFrame* PedalTapsAt(int frame) const;
  std::optional<unsigned> roadSeed;
  std::optional<GameCode::CarPoseTrack> poses;
  // Why the file's poses were dropped (damaged), empty when they were fine or absent.
  std::string posesError;

  nlohmann::json ToJson() const;
  static std::optional<Replay> Parse(const nlohmann::json& data, std::string* error);
  static std::optional<Replay> Load(const std::filesystem::path& file, std::string* error);
  bool Save(const std::filesystem::path& file, std::string* error) const;

  // Whether this run is better than `other` on the same level: a success beats a failure,
  // a shorter time beats a longer one; on an endless map the longer distance wins.
  bool BetterThan(const Replay& other) const;

  // A finished level run as the runner reports it (its outcome line) with the pedals it
  // played and its hashes; none when the outcome is not of a level.
  static std::optional<Replay> FromRun(const PedalTape& played, const nlohmann::json& outcome,
                                       std::vector<std::string> hashes);
  // The upgrade levels of a car now: engine, hang, body and turbine.
  static nlohmann::json UpgradesOf(int car);
};

// The hash of the player's car now: every body's pose and velocity, and its HP. Empty
// without a car.
std::string ReplayStateHash();

// Follows a run frame by frame: a hash at each whole second of game time, and, when a
// recording is given, the first second whose hash differs from it.
class ReplayCheck {
 public:
  explicit ReplayCheck(std::vector<std::string> expected = {}) : expected_(std::move(expected)) {}
  void AfterFrame(int frame);
  // At the end of the run: a recording longer or shorter than the re-run is a mismatch at
  // the first second only one of them has.
  void Finish();
  const std::vector<std::string>& hashes() const { return hashes_; }
  bool Matched() const { return !firstMismatch_; }
  // From 1; none while every hash so far matched.
  std::optional<int> FirstMismatch() const { return firstMismatch_; }

 private:
  std::vector<std::string> expected_;
  std::vector<std::string> hashes_;
  std::optional<int> firstMismatch_;
};

// The data folder's "replays/" folder: one file per kept run, each written atomically,
// the folder held to the best run of each level plus the last ten runs.
class ReplayStore {
 public:
  static constexpr const char* kFolder = "replays";
  static constexpr int kRecentRuns = 10;

  explicit ReplayStore(std::filesystem::path dataFolder) : folder_(std::move(dataFolder) / kFolder) {}
  const std::filesystem::path& folder() const { return folder_; }

  // Writes the run and trims the folder; the path written, or none with the reason.
  std::optional<std::filesystem::path> Keep(const Replay& run, std::string* error);

  struct Entry {
    std::filesystem::path file;
    Replay run;
  };
  // Every readable replay, oldest first; a damaged one is skipped with a warning.
  std::vector<Entry> LoadAll() const;
  // The best kept run of a level, if any.
  std::optional<Entry> Best(const std::string& mode, int number) const;
  // From now on each level played starts the ghost of its best run here (when that run
  // has poses): the source the game's ghosts read.
  void ServeGhosts() const;
  // Removes what saves cut short by a kill left in the folder (their temporary files);
  // how many. Keeping a run does it first.
  int RemoveStaleTemporaries() const;

 private:
  // Holds the folder to its cap; `incoming` (about to be written) is counted in, and
  // the best on disk kept until it is.
  void Trim(const Entry* incoming = nullptr) const;
  std::filesystem::path folder_;
};
