#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "game/UserData.h"
#include "tests/game/profile/ChildProcess.h"

namespace {

const std::filesystem::path kWriter =
    std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "tests/game/profile/profile_save_writer";
const std::filesystem::path kGame = std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "app/tumbleroad-run";

// A fresh folder for one test's data.
std::filesystem::path FreshFolder(const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tumbleroad-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// No save file was ever found damaged and moved aside.
void ExpectNothingKeptAside(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
        << "the save file was found damaged: " << entry.path();
}

// Kills leave temporary files of saves cut short; one clean start of the game (past the
// boot screen: two seconds) removes every one of them.
void ExpectNoTemporaryLeftAfterACleanStart(const std::filesystem::path& folder) {
  TestProcess::Run run = TestProcess::RunChild(
      {kGame.string(), "--frames", "120", "--data-dir", folder.string(), "--quiet"}, std::chrono::seconds(30));
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status << ": " << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind(".user.dat.tmp-", 0), 0u) << "left behind: " << entry.path();
}

// The last "saved <gold>" line printed whole, or -1.
int LastSaved(const std::string& output) {
  int last = -1;
  size_t start = 0;
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = output.substr(start, end - start);
    if (line.rfind("saved ", 0) == 0) last = std::stoi(line.substr(6));
  }
  return last;
}

// The writer saving in a loop (`mode`: "" writes each save before going on,
// "--background" on the save writer's thread), killed two hundred times; at least
// `enough` saves must have landed for the test to have proved something.
void ExpectSaveSurvivesKillsMidSave(const std::string& mode, int enough) {
  ASSERT_TRUE(std::filesystem::exists(kWriter)) << kWriter;
  std::filesystem::path folder = FreshFolder("profile-crash");
  std::vector<std::string> args{kWriter.string(), folder.string()};
  if (!mode.empty()) args.push_back(mode);
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetimeUs(0, 20000);

  int saved = 0;  // gold of the last save a writer reported
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    TestProcess::Run run = TestProcess::RunChild(args, std::chrono::microseconds(lifetimeUs(random)),
                                                 std::chrono::seconds(30), "open");
    ASSERT_TRUE(run.killed) << "the writer stopped by itself (status " << run.status << "): " << run.err;
    if (int last = LastSaved(run.out); last >= 0) saved = last;

    ExpectNothingKeptAside(folder);
    auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
    if (saved == 0 && !text) continue;  // killed before its first save
    ASSERT_TRUE(text) << "user.dat is gone";
    auto data = GameCode::UserData::FromJson(*text);
    ASSERT_TRUE(data) << "user.dat is damaged: " << *text;
    // Every reported save is in the file; at most the one after it also landed.
    ASSERT_GE(data->GoldCount, saved);
    ASSERT_LE(data->GoldCount, saved + 1);
    saved = data->GoldCount;
  }
  EXPECT_GT(saved, enough) << "the writer hardly saved anything; the test proved little";
  ExpectNoTemporaryLeftAfterACleanStart(folder);
  std::filesystem::remove_all(folder);
}

TEST(ProfileCrashTest, SaveFileSurvivesTwoHundredKillsMidSave) { ExpectSaveSurvivesKillsMidSave("", 200); }

TEST(ProfileCrashTest, SaveFileSurvivesTwoHundredKillsMidSaveOnTheWriterThread) {
  // Each save waits for a hand-over to the writer's thread and back: fewer land.
  ExpectSaveSurvivesKillsMidSave("--background", 100);
}

// The last number on a line starting with `prefix`, or -1.
int LastNumber(const std::string& output, const std::string& prefix) {
  int last = -1;
  size_t start = 0;
  for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = output.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) last = std::stoi(line.substr(prefix.size()));
  }
  return last;
}

// Saves queued on the writer's thread faster than it writes them, then a quit, killed at
// random moments: while the writer is mid-write, and after the quit was asked for.
TEST(ProfileCrashTest, KillsMidWriteAndAfterQuitNeverDamageTheSaveAndAFinishedQuitKeptTheLast) {
  ASSERT_TRUE(std::filesystem::exists(kWriter)) << kWriter;
  std::filesystem::path folder = FreshFolder("profile-quit");
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetimeUs(0, 30000);

  int killedWhileQuitting = 0, quitsFinished = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    std::filesystem::remove(folder / "user.dat");
    TestProcess::Run run = TestProcess::RunChild({kWriter.string(), folder.string(), "--quit"},
                                                 std::chrono::microseconds(lifetimeUs(random)),
                                                 std::chrono::seconds(30), "open");
    ASSERT_TRUE(run.killed) << "the writer stopped by itself (status " << run.status << "): " << run.err;
    ExpectNothingKeptAside(folder);
    const int queued = LastNumber(run.out, "queued ");
    const int quitting = LastNumber(run.out, "quitting ");
    const int quit = LastNumber(run.out, "quit ");
    auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
    if (quit >= 0) {
      ++quitsFinished;
      ASSERT_TRUE(text) << "the quit finished without the save";
      auto data = GameCode::UserData::FromJson(*text);
      ASSERT_TRUE(data) << "user.dat is damaged: " << *text;
      EXPECT_EQ(data->GoldCount, quit) << "the quit did not wait for the last snapshot";
      continue;
    }
    if (quitting >= 0) ++killedWhileQuitting;
    if (!text) continue;  // killed before the first write landed
    auto data = GameCode::UserData::FromJson(*text);
    ASSERT_TRUE(data) << "user.dat is damaged: " << *text;
    // Some whole snapshot that was queued.
    EXPECT_GE(data->GoldCount, 1);
    EXPECT_LE(data->GoldCount, std::max(queued, quitting) + 1);
  }
  EXPECT_GT(quitsFinished, 0) << "no quit ever finished; the test proved little";
  std::filesystem::remove_all(folder);
  std::printf("kills while quitting: %d, quits finished: %d\n", killedWhileQuitting, quitsFinished);
}

// Whether a save is being written in `folder` right now: its temporary file is there.
bool SaveBeingWritten(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(".user.dat.tmp-", 0) == 0) return true;
  return false;
}

// The same writer, killed not at random but at the two moments that matter: while the
// writer's thread is inside a write (its temporary file exists), and the moment the quit
// was asked for (while quitting waits for the last write). Both are made to happen many
// times; the save is whole every time and holds a snapshot that was handed over.
TEST(ProfileCrashTest, KilledInsideAWriteAndRightAfterTheQuitTheSaveIsWhole) {
  ASSERT_TRUE(std::filesystem::exists(kWriter)) << kWriter;
  std::filesystem::path folder = FreshFolder("profile-moments");
  int insideWrites = 0, afterQuits = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const bool atQuit = round % 2 == 1;
    // A fresh folder each time: a temporary file left by the last kill is not a write.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    bool inside = false;
    TestProcess::Run run = TestProcess::RunChild(
        {kWriter.string(), folder.string(), "--quit"}, std::chrono::seconds(20), std::chrono::seconds(30), nullptr,
        [&](const std::string& out) {
          if (atQuit) return out.find("quitting ") != std::string::npos;
          return out.find("open") != std::string::npos && (inside = SaveBeingWritten(folder));
        });
    ASSERT_TRUE(run.killed) << "the writer stopped by itself (status " << run.status << "): " << run.err;
    ExpectNothingKeptAside(folder);
    const int quitting = LastNumber(run.out, "quitting ");
    if (atQuit && quitting >= 0 && LastNumber(run.out, "quit ") < 0) ++afterQuits;
    if (!atQuit && inside) ++insideWrites;
    auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
    if (!text) continue;  // killed before the first write landed
    auto data = GameCode::UserData::FromJson(*text);
    ASSERT_TRUE(data) << "user.dat is damaged: " << *text;
    EXPECT_GE(data->GoldCount, 1);
    EXPECT_LE(data->GoldCount, std::max(LastNumber(run.out, "queued "), quitting) + 1);
  }
  EXPECT_GT(insideWrites, 8) << "the kills hardly ever landed inside a write";
  EXPECT_GT(afterQuits, 8) << "the kills hardly ever landed while the quit waited";
  std::filesystem::remove_all(folder);
  std::printf("kills inside a write: %d, kills while the quit waited: %d\n", insideWrites, afterQuits);
}

// Enable once Game creates the profile and saves its online time: until then the game
// writes no "user.dat" and this proves nothing.
// How long this machine takes from launch to the game's first save, to within a quarter:
// the kills are spread around it, so a slow or busy machine still kills the game mostly
// once it is up and saving, not only during its start-up.
std::chrono::milliseconds TimeToFirstSave() {
  std::filesystem::path probe = FreshFolder("first-save");
  std::chrono::milliseconds wait(25);
  for (; wait < std::chrono::seconds(20); wait = wait * 5 / 4) {
    std::filesystem::remove_all(probe);
    std::filesystem::create_directories(probe);
    TestProcess::RunChild({kGame.string(), "--frames", "100000000", "--data-dir", probe.string(), "--quiet"}, wait);
    if (std::filesystem::exists(probe / "user.dat")) break;
  }
  std::filesystem::remove_all(probe);
  return wait;
}

TEST(ProfileCrashTest, HeadlessGameKilledAtRandomMomentsNeverDamagesItsSave) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  std::filesystem::path folder = FreshFolder("game-crash");
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int firstSaveMs = static_cast<int>(TimeToFirstSave().count());
  SCOPED_TRACE("first save within " + std::to_string(firstSaveMs) + " ms");
  std::uniform_int_distribution<int> lifetimeMs(std::max(20, firstSaveMs - 150), firstSaveMs + 250);

  int roundsWithSave = 0;
  float onlineTime = 0;
  int day = -1;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    TestProcess::Run run = TestProcess::RunChild(
        {kGame.string(), "--frames", "100000000", "--data-dir", folder.string(), "--quiet"},
        std::chrono::milliseconds(lifetimeMs(random)));
    ASSERT_TRUE(run.killed) << "the game stopped by itself (status " << run.status << "): " << run.err;
    ExpectNothingKeptAside(folder);
    auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
    if (!text) {
      ASSERT_EQ(roundsWithSave, 0) << "user.dat is gone";
      continue;
    }
    auto data = GameCode::UserData::FromJson(*text);
    ASSERT_TRUE(data) << "user.dat is damaged: " << *text;
    // The day's online time only grows (unless the day changed under the test).
    if (data->Day == day) {
      EXPECT_GE(data->OnlineTime + 1e-3f, onlineTime);
    }
    onlineTime = data->OnlineTime;
    day = data->Day;
    ++roundsWithSave;
  }
  EXPECT_GT(roundsWithSave, 100) << "the game hardly ever saved before it was killed";
  ExpectNoTemporaryLeftAfterACleanStart(folder);
  std::filesystem::remove_all(folder);
}

}  // namespace
