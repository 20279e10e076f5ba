#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempFolder.h"

extern char** environ;

using Engine::KeyValueStore;

namespace {

const std::filesystem::path kWriter =
    std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "tests/engine/storage/kv_crash_writer";

struct WriterRun {
  std::string output;
  int status = 0;
};

// Starts the writer on folder and kills it with SIGKILL once lifetime has passed,
// counted from the start when fromStart (so the kill may land while the store opens and
// recovers its journal), else from the writer's "open" line (so a slow start, as under
// sanitizers, does not eat the whole window). Returns everything it printed; the pipe
// is drained while waiting so the writer never stalls on a full pipe.
WriterRun RunAndKill(const std::filesystem::path& folder, std::chrono::milliseconds lifetime,
                     bool fromStart, bool background = false) {
  WriterRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string writer = kWriter.string();
  std::string folderArg = folder.string();
  std::string mode = "background";
  char* argv[] = {writer.data(), folderArg.data(), background ? mode.data() : nullptr, nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    ADD_FAILURE() << "cannot start " << writer << ": " << std::strerror(spawned);
    return run;
  }

  using Clock = std::chrono::steady_clock;
  Clock::time_point started = Clock::now();
  // A writer that never opens its store is killed eventually and reported by the caller.
  Clock::time_point deadline = fromStart ? started + lifetime : started + std::chrono::seconds(10);
  bool opened = false;
  char buffer[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fds[0], POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the writer exited on its own
    run.output.append(buffer, static_cast<size_t>(got));
    if (!fromStart && !opened && run.output.find("open\n") != std::string::npos) {
      opened = true;
      deadline = Clock::now() + lifetime;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &run.status, 0);
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  return run;
}

// The last "committed <i>" line printed whole, or -1.
int LastCommitted(const std::string& output) {
  int last = -1;
  size_t start = 0;
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = output.substr(start, end - start);
    if (line.rfind("committed ", 0) == 0) last = std::stoi(line.substr(10));
  }
  return last;
}

// A hundred runs of the writer killed at random moments; after each, every key it
// reported committed is there, and the store is never found damaged.
void KillAHundredTimes(bool background) {
  ASSERT_TRUE(std::filesystem::exists(kWriter)) << kWriter;
  TempFolder folder;
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetimeMs(1, 30);

  int committed = -1;  // highest i known committed: reported, or found in the store
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    WriterRun run = RunAndKill(folder.Path(), std::chrono::milliseconds(lifetimeMs(random)), round % 4 == 0,
                               background);
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << "the writer stopped by itself (status " << run.status << ")";
    int last = LastCommitted(run.output);
    if (last >= 0) {
      ASSERT_GT(last, committed) << "each run continues where the store left off";
      committed = last;
    }

    KeyValueStore store(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << "the store was found damaged: " << entry.path();
    }
    // At most the one iteration after the last report may have committed unseen.
    int next = store.GetInt("next", 0);
    ASSERT_GE(next, committed + 1);
    ASSERT_LE(next, committed + 2);
    for (int i = 0; i < next; ++i) {
      int value = store.GetInt("k" + std::to_string(i), -1);
      ASSERT_EQ(value, i) << "key k" << i << " of " << next;
    }
    // What the store holds is committed, seen or not: a run killed before it printed a
    // line starts from there, not from the last line printed.
    committed = next - 1;
  }
  EXPECT_GT(committed, 100) << "the writer hardly wrote anything; the test proved little";
}

TEST(KeyValueStoreCrashTest, EveryCommittedKeySurvivesAHundredKills) { KillAHundredTimes(false); }

// The same with checkpoints on the store's own thread every few commits, so that kills
// also land while a checkpoint copies the journal into the file.
TEST(KeyValueStoreCrashTest, EveryCommittedKeySurvivesAHundredKillsWithCheckpointsInTheBackground) {
  KillAHundredTimes(true);
}

}  // namespace
