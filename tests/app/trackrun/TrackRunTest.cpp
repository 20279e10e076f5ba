// Headless runs of the test track: the bot, tapes and the runner's flags.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/PedalTape.h"
#include "app/TrackRun.h"
#include "engine/core/Runtime.h"
#include "support/GameHarness.h"
#include "support/ParamNames.h"

namespace {

// Drives the test track at three levels: the run object inside the test process, pedal tapes as
// plain data, and the built command line program as a child process. Run is the path shared by the
// first group: options go into Begin, every tick sits between BeforeFrame and AfterFrame, and the
// merged summary and outcome come back as JSON that tests can compare whole. The tape tests check
// parsing, files on disk and lookup by frame number. The program's own tests see just its exit
// code, its standard output and what it leaves on disk.
class TrackRunTest : public TestSupport::GameTest {
 protected:
  // One run as tumbleroad-run does it; returns the outcome with the state hash.
  nlohmann::json Run(TrackRun::Options options, int frames) {
    Launch("TestTrack");
    TrackRun run;
    std::string error;
    EXPECT_TRUE(run.Begin(options, &error)) << error;
    // Frames count from 1, as in a tape, where At(0) lies before the start. The fixed step of 1/60
    // s keeps runs repeatable and makes 1800 frames 30 seconds of game time.
    for (int frame = 1; frame <= frames; ++frame) {
      run.BeforeFrame(frame);
      Engine::Tick(1.0f / 60.0f);
      run.AfterFrame(frame);
    }
    // Both reports are taken before End and Stop, while the game still stands. Where they share a
    // key, update lets the outcome's value win.
    nlohmann::json out = GameApp::Summary(frames);
    out.update(run.Outcome());
    EXPECT_TRUE(run.End(&error)) << error;
    // The game is taken down here and not in the fixture, because a test may call Run several
    // times and each call launches the track again.
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    return out;
  }
  static TrackRun::Options Bot(int car) {
    TrackRun::Options o;
    o.bot = true;
    o.car = car;
    return o;
  }
};

TEST_F(TrackRunTest, TheBotReachesTheEndWithEveryCarWellInside1800Frames) {
  for (int car = 0; car < TrackRun::CarCount(); ++car) {
    nlohmann::json out = Run(Bot(car), 1800);
    SCOPED_TRACE(out.dump());
    EXPECT_EQ(out["result"], "finish");
    EXPECT_EQ(out["car"], car);
    // An unfinished run has null here, and get<int> on null would throw, so the test must stop
    // first.
    ASSERT_TRUE(out["finishFrame"].is_number());
    EXPECT_LT(out["finishFrame"].get<int>(), 1300);
    EXPECT_GT(out["hp"].get<float>(), 0);
    EXPECT_GE(out["maxX"].get<float>(), out["x"].get<float>());
  }
  // Pins the number of cars, so that the loop above cannot pass by covering fewer of them.
  EXPECT_EQ(TrackRun::CarCount(), 4);
}

TEST_F(TrackRunTest, TheSameRunGivesTheSameHash) {
  nlohmann::json a = Run(Bot(0), 600);
  nlohmann::json b = Run(Bot(0), 600);
  EXPECT_EQ(a, b);
  // Another car must change the hash; a hash that ignored the run would pass the comparison above.
  nlohmann::json other = Run(Bot(1), 600);
  EXPECT_NE(a["hash"], other["hash"]);
}

TEST_F(TrackRunTest, ARecordedTapePlaysBackTheSameRun) {
  const std::string tape = (scratch() / "run.json").string();
  TrackRun::Options record = Bot(2);
  record.record = tape;
  nlohmann::json recorded = Run(record, 900);
  std::string lastError;
  auto loaded = PedalTape::Load(tape, &lastError);
  ASSERT_TRUE(loaded) << lastError;
  EXPECT_EQ(loaded->frameCount(), 900);
  EXPECT_EQ(loaded->car, 2);
  // More than one segment means the pedals changed during the recording. One held state would
  // prove little about playback.
  EXPECT_GT(loaded->segments().size(), 1u);
  // The tape names its car, so the replay needs no --car.
  TrackRun::Options replay;
  replay.tape = tape;
  EXPECT_EQ(Run(replay, 900), recorded);
}

TEST_F(TrackRunTest, AnUntouchedCarRollsDownTheStartHillAndStaysRunning) {
  // Default options name neither bot nor tape, so nothing presses a pedal in these 5 seconds.
  nlohmann::json out = Run({}, 300);
  EXPECT_EQ(out["result"], "running");
  EXPECT_EQ(out["flips"], 0);
  EXPECT_TRUE(out["finishFrame"].is_null());
  EXPECT_GT(out["x"].get<float>(), 5.0f);
}

TEST_F(TrackRunTest, BadChoicesAreRefusedBeforeTheRun) {
  Launch("TestTrack");
  struct Case {
    const char* what;
    TrackRun::Options options;
  };
  TrackRun::Options badCar = Bot(7);
  TrackRun::Options both = Bot(0);
  // This file is written below as a valid tape, so the refusal has to come from the bot and the
  // tape being chosen together.
  both.tape = (scratch() / "tape.json").string();
  TrackRun::Options missingTape;
  missingTape.tape = (scratch() / "none.json").string();
  TrackRun::Options noFolder;
  noFolder.record = (scratch() / "no" / "such" / "tape.json").string();
  WriteFile("tape.json", R"({"segments": [[10, 1, 0]]})");
  for (const Case& c : {Case{"a car the tables lack", badCar}, Case{"two drivers", both},
                        Case{"a missing tape", missingTape}, Case{"a record in no folder", noFolder}}) {
    // A new run and an empty error for each case, so a message left by an earlier case cannot
    // satisfy the check.
    TrackRun run;
    std::string error;
    EXPECT_FALSE(run.Begin(c.options, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

struct BadTape {
  const char* name;
  const char* text;
  const char* why;  // a word of the message
};

class PedalTapeTest : public ::testing::TestWithParam<BadTape> {};

TEST_P(PedalTapeTest, ABrokenTapeIsRefusedWithItsReason) {
  // The text must be valid JSON, or parse throws here; the cases break the rules of a tape, not
  // the syntax.
  nlohmann::json data = nlohmann::json::parse(GetParam().text);
  std::string error;
  EXPECT_FALSE(PedalTape::Parse(data, &error));
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// Segment numbers in the messages count from 0: in the case with "x", the good [5, 1, 0] is
// segment 0 and the text after it is segment 1.
INSTANTIATE_TEST_SUITE_P(
    Tapes, PedalTapeTest,
    ::testing::Values(BadTape{"not an object", "[1, 2]", "object"}, BadTape{"no segments", "{}", "segments"},
                      BadTape{"a segment of no frames", R"({"segments": [[0, 1, 0]]})", "segment 0"},
                      BadTape{"a pedal that is no switch", R"({"segments": [[5, 2, 0]]})", "segment 0"},
                      BadTape{"a segment without the brake", R"({"segments": [[5, 1]]})", "segment 0"},
                      BadTape{"a segment that is no list", R"({"segments": [[5, 1, 0], "x"]})", "segment 1"},
                      BadTape{"another format", R"({"format": "other", "segments": []})", "format"},
                      BadTape{"a later version", R"({"version": 2, "segments": []})", "version"},
                      BadTape{"a negative car", R"({"car": -1, "segments": []})", "car"},
                      BadTape{"too many frames", R"({"segments": [[60000000, 1, 0], [60000000, 0, 0]]})",
                              "frames"}),
    TestSupport::ByName());

// Files that are no tape: they are refused with their reason, without hanging on a pipe
// or overflowing the stack while the bad segment is printed.
TEST(PedalTape, FilesThatAreNoTapesAreRefusedWithTheirReason) {
  // The process id keeps test processes that run side by side out of each other's folder; the
  // removal below clears what an earlier process with the same id left.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tumbleroad-tapes-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    std::string text;  // empty: a named pipe
    const char* why;
  };
  // With the object and the segments list around them, 400 brackets make 402 levels. That is under
  // 512, so the tape gets as far as the check of its segment.
  const Case cases[] = {
      {"segments nested a hundred thousand deep",
       R"({"segments": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}", "nested deeper than 512"},
      {"a segment nested deep within the limit", R"({"segments": [)" + std::string(400, '[') + std::string(400, ']') + "]}",
       "segment 0"},
      {"a named pipe", "", "not a regular file (a named pipe)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / "tape.json";
    // All cases share one path, and mkfifo fails if something already exists there.
    std::filesystem::remove(file);
    if (c.text.empty())
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    else
      std::ofstream(file) << c.text;
    std::string error;
    EXPECT_FALSE(PedalTape::Load(file, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error.substr(0, 300);
  }
  std::filesystem::remove_all(folder);
}

TEST(PedalTape, FramesCountFromOneAndEndWithBothPedalsUp) {
  PedalTape tape;
  for (int i = 0; i < 3; ++i) tape.Append({true, false});
  tape.Append({false, true});
  tape.Append({false, true});
  // Equal neighbours join: three frames of the first pedal and two of the brake make two segments
  // and five frames.
  ASSERT_EQ(tape.segments().size(), 2u);
  EXPECT_EQ(tape.frameCount(), 5);
  EXPECT_EQ(tape.At(1), (PedalFrame{true, false}));
  EXPECT_EQ(tape.At(3), (PedalFrame{true, false}));
  EXPECT_EQ(tape.At(4), (PedalFrame{false, true}));
  // Frames 1 to 5 exist, so 6 is past the end and 0 before the start; both read as no pedal
  // pressed.
  EXPECT_EQ(tape.At(6), PedalFrame{});
  EXPECT_EQ(tape.At(0), PedalFrame{});
  std::string error;
  auto back = PedalTape::Parse(tape.ToJson(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToJson(), tape.ToJson());
}

// Played frame by frame, looked up again out of order, and grown while played (a tape
// being recorded): every frame still reads its own pedals.
TEST(PedalTape, LookupsInAnyOrderAndWhileGrowing) {
  PedalTape tape;
  tape.Append({true, false});
  tape.Append({false, false});
  tape.Append({false, false});
  tape.Append({false, true});
  const PedalFrame expected[] = {{true, false}, {false, false}, {false, false}, {false, true}};
  // The order rises through the end, then jumps back and forth, which a lookup that resumes from
  // its last place must survive.
  for (int frame : {1, 2, 3, 4, 5, 4, 1, 3, 2, 4, 2})
    EXPECT_EQ(tape.At(frame), frame <= 4 ? expected[frame - 1] : PedalFrame{}) << "frame " << frame;
  EXPECT_EQ(tape.At(5), PedalFrame{});
  // This equals frame 4, so it lengthens the last segment; the next one differs and starts a new
  // segment. Frame 5 was read as empty just before, and that answer must not stick.
  tape.Append({false, true});
  tape.Append({true, true});
  EXPECT_EQ(tape.At(5), (PedalFrame{false, true}));
  EXPECT_EQ(tape.At(6), (PedalFrame{true, true}));
  EXPECT_EQ(tape.At(4), (PedalFrame{false, true}));
}

// The runner itself: its flags and its line.
std::string Runner() { return std::string(TUMBLEROAD_BUILD_DIR) + "/app/tumbleroad-run"; }

// Returns the exit code, or -1 if the pipe could not be opened or the shell did not exit normally.
// Standard error is dropped, and out is replaced by the standard output.
int RunCommand(const std::string& args, std::string* out) {
  std::string command = Runner() + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  out->clear();
  while (std::fgets(buffer, sizeof buffer, pipe)) *out += buffer;
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RunnerTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(Runner())) << "build tumbleroad-run first";
    // Starts with a space because the tests append it straight to their arguments.
    data = " --quiet --data-dir " + (scratch() / "data").string();
  }
  std::string data;
};

TEST_F(RunnerTest, TheTestTrackLineCarriesTheCarsOutcome) {
  std::string out;
  ASSERT_EQ(RunCommand("--scene TestTrack --bot --frames 200 --car 3" + data, &out), 0);
  // Parses the whole output, so anything printed besides the one JSON value makes this throw.
  nlohmann::json line = nlohmann::json::parse(out);
  for (const char* key : {"result", "x", "maxX", "carState", "hp", "flips", "hash", "frames", "scene", "car"})
    EXPECT_TRUE(line.contains(key)) << key << " in " << out;
  EXPECT_EQ(line["car"], 3);
  EXPECT_EQ(line["frames"], 200);
}

// As root, a tape recorded to /dev/full once replaced the device node with the tape.
TEST_F(RunnerTest, ARecordOverSomethingThatIsNoFileLeavesItAlone) {
  const std::filesystem::path pipe = scratch() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string out;
  // Code 1 sets this failure apart from the 2 that bad flag values give.
  EXPECT_EQ(RunCommand("--scene TestTrack --bot --frames 5 --record " + pipe.string() + data, &out), 1);
  EXPECT_EQ(std::filesystem::symlink_status(pipe).type(), std::filesystem::file_type::fifo);
}

TEST_F(RunnerTest, BadValuesExitWithTheUsage) {
  WriteFile("broken.json", "{\"segments\": [[1, 1, 0], [0, 0, 0]]}");
  std::string out;
  const std::string broken = (scratch() / "broken.json").string();
  // The shared flags follow each entry, so the bare "--car" has "--quiet" next to it instead of a
  // number.
  for (const std::string& args : std::vector<std::string>{"--car 9", "--car x", "--car", "--bot --tape " + broken, "--tape " + broken, "--tape /no/such/tape.json",
                           "--record /no/such/folder/tape.json", "--unknown"}) {
    EXPECT_EQ(RunCommand("--scene TestTrack --frames 5 " + args + data, &out), 2) << args;
    EXPECT_TRUE(out.empty()) << args << ": " << out;
  }
}

}  // namespace
