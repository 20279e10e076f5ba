#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/FairGarage.h"

// Plays every level of the level table with the bot, each in its own run of the headless
// runner (several at once), with the car and upgrades a fair player owns by then, and
// prints one line per level, a summary and the difficulty report.
class LevelCheck {
 public:
  struct Options {
    std::string runner;                          // the headless runner to start
    std::optional<std::string> assetsDir;        // passed on to each run
    std::filesystem::path workDir;               // one data folder per level below it
    std::optional<std::filesystem::path> report; // the difficulty report (markdown)
    int jobs = 1;
    int frames = 10800;
    int first = 1, last = 0;                     // the levels to play; last 0: the table's last
    std::vector<int> carOrder{0};
  };

  struct Result {
    int level = 0;  // as the player counts them
    std::string scene;
    int chapter = 0;
    int tableMascots = 0;
    FairGarage::Choice garage;
    std::string result = "missing";  // success, fail, running, missing (no scene), error
    double time = 0;
    double hp = 0;
    int mascots = 0;
    int gold = 0;
    double distanceLeft = 0;
    std::string failType;
    std::string why;  // for error and missing
  };

  // Whether the bot's time grows along a chapter: from its second level to its boss level
  // every level takes longer than the one before it. The chapter's first level opens it
  // (the tutorial road in the first chapter, the breather after the boss in the others)
  // and is left out, and so is the drop from a boss to the next chapter's breather.
  struct Curve {
    int chapter = 0;
    int first = 0, last = 0;       // the chapter's levels that were played
    bool judged = false;           // false when a level of it did not succeed
    std::vector<std::string> dips; // "14 (24 s after 25 s at 13)"
    std::string unjudged;          // why it was not judged
    bool Holds() const { return judged && dips.empty(); }
    std::string Text() const;      // "rises" / "dips at ..." / "not judged: ..."
  };
  static std::vector<Curve> Curves(const std::vector<Result>& results);

  // The runner's --check-levels: reads the check's flags (--jobs, --levels A-B, --cars,
  // --report, --frames, --assets), finds the tables and runs. The exit code of Run, or 2
  // with a message for a bad flag.
  static int Main(const CommandLine& cli, const char* argv0);

  // Runs the check from the tables under the resource root (set before the call). The
  // exit code: 0 when every level played succeeded, 1 otherwise, 2 when it cannot start.
  static int Run(const Options& options);

  // One level's outcome line of the runner read into `result`; false when it is no line.
  static bool ReadOutcome(const std::string& line, Result& result);
  static std::string Line(const Result& result);
  static std::string Report(const std::vector<Result>& results, const Options& options);
  // Writes the save file and the key-value store a player with this garage has.
  static bool SeedDataFolder(const std::filesystem::path& folder, int levelIndex, const FairGarage::Choice& garage,
                             std::string* error);
};
