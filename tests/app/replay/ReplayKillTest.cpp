// Kills at any moment of a replay's save: a forked writer keeps runs in a loop and is
// killed with SIGKILL at a random moment of a save, two hundred times. After each kill
// every replay the folder lists is whole (a torn write is never read as a run), what a
// kill cut short is cleaned by the next save, and the profile beside it is untouched.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// A run as the game keeps one: its pedals, a hash a second and twenty seconds of poses.
Replay SampleRun() {
  Replay run;
  run.number = 3;
  run.result = "success";
  run.time = 20;
  for (int f = 0; f < 1200; ++f) run.tape.Append({f % 90 < 70, f % 200 > 190});
  for (int s = 0; s < 20; ++s) run.hashes.push_back("0123456789abcde" + std::string(1, "0123456789abcdef"[s % 16]));
  GameCode::CarPoseTrack poses;
  poses.bodies = {"", "Wheel_Front", "Wheel_Back"};
  for (int step = 0; step < 1200; ++step) {
    const float x = step * 0.15f, y = std::sin(step * 0.05f);
    const GameCode::CarPose bodies[3] = {{x, y, 10 * y}, {x + 0.75f, y - 0.4f, -step * 9.0f}, {x - 0.75f, y - 0.4f, -step * 9.0f}};
    poses.Append(bodies);
  }
  poses.finishStep = 1150;
  run.poses = std::move(poses);
  return run;
}

// The run's file as written, but for the moment it was saved.
nlohmann::json Content(const Replay& run) {
  nlohmann::json j = run.ToJson();
  j["replay"].erase("savedAt");
  return j;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplayKillTest : public TestSupport::EngineTest {};

TEST_F(ReplayKillTest, TwoHundredKillsDuringSavesLeaveNoDamagedReplayAndNeverTouchTheProfile) {
  const fs::path data = scratch();
  const std::string profile = R"({"IsShowMainGuid": false, "GoldCount": 5400, "UnLockLevel": 7})" "\n";
  WriteFile("user.dat", profile);
  const Replay run = SampleRun();
  const nlohmann::json expected = Content(run);
  ReplayStore store(data);

  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> waitMicros(0, 4000);

  int kept = 0, cutShort = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The writer: keeps the run again and again, saying when each save starts and ends.
      close(fds[0]);
      for (;;) {
        if (write(fds[1], "s", 1) != 1) _exit(1);
        std::string error;
        if (!store.Keep(run, &error)) _exit(1);
        if (write(fds[1], "k", 1) != 1) _exit(1);
      }
    }
    close(fds[1]);
    // Once the first save has begun, a random moment later: inside a write, a rename, a
    // trim of the folder or between saves.
    char c = 0;
    pollfd waiting{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1) << "the writer never started";
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
      for (ssize_t i = 0; i < got; ++i) kept += buffer[i] == 'k';
    close(fds[0]);

    int temporaries = 0;
    for (const auto& item : fs::directory_iterator(data / ReplayStore::kFolder))
      temporaries += item.path().filename().string().find(".tmp-") != std::string::npos;
    // Each save first cleans what kills before it left: no more than this kill's and,
    // when it came before that clean finished, the one before.
    ASSERT_LE(temporaries, 2);
    cutShort += temporaries;

    TestSupport::LogCapture log;
    std::vector<ReplayStore::Entry> all = store.LoadAll();
    ASSERT_FALSE(log.Contains("Skipped a damaged replay")) << ::testing::PrintToString(log.lines);
    ASSERT_FALSE(log.Contains("damaged poses")) << ::testing::PrintToString(log.lines);
    // The folder is trimmed before each save: a kill never leaves it over its cap.
    ASSERT_LE(all.size(), static_cast<size_t>(ReplayStore::kRecentRuns + 1));
    for (const ReplayStore::Entry& entry : all) ASSERT_EQ(Content(entry.run), expected) << entry.file;
    ASSERT_EQ(Bytes(data / "user.dat"), profile);
  }
  // The next save cleans the last kill's leftovers.
  std::string error;
  ASSERT_TRUE(store.Keep(run, &error)) << error;
  for (const auto& item : fs::directory_iterator(data / ReplayStore::kFolder))
    EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos) << item.path();
  EXPECT_EQ(Bytes(data / "user.dat"), profile);
  EXPECT_FALSE(store.LoadAll().empty());
  // Kills landed inside saves, not only between them.
  EXPECT_GT(cutShort, 0);
  RecordProperty("saves_completed", kept);
  RecordProperty("saves_cut_short", cutShort);
}

}  // namespace
