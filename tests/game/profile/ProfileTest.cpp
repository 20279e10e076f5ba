/*
 * Checks how a player's profile is loaded, repaired, saved and reset, by running the real Profile
 * against a user.dat in a scratch data folder. A typical test writes a file or sets fields,
 * constructs a Profile (which loads), calls operations on it, and then reads the file back as text
 * or through UserData::FromJson. The write counter, the captured log and the folder listing show
 * effects that the record itself does not. Clock, data folder, write mode and file size limit are
 * shared by the whole process, so whoever changes one must put it back before the next test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "config/GameDataManager.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "game/Profile.h"
#include "game/Game.h"
#include "support/EngineFixture.h"
#include "support/GameHarness.h"

using Engine::AtomicFile;
using Engine::PlayerPrefs;
using GameCode::Profile;
using GameCode::UserData;

namespace {

// Local time, not UTC, so the day changes at the player's own midnight. The tests compare this
// number with the Day that Profile stores.
int Today() {
  std::time_t now = std::time(nullptr);
  return std::localtime(&now)->tm_mday;
}

// A day of the month that is not today.
int OtherDay() { return Today() % 28 + 1; }

// Gives each test its own data folder and the real game tables, plus helpers that look at the save
// from outside Profile. The base SetUp must run first and the base TearDown last, because data_
// lies inside its scratch folder.
class ProfileTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data_ = scratch() / "data";
    std::filesystem::create_directories(data_);
    Engine::DataFolder::Set(data_);
    PlayerPrefs::DeleteAll();
    // The real tables: 9 online boxes and 4 timed rewards size a new profile's flags.
    GameCode::GameDataManager::DestroyInstance();
    // Must come before a test constructs a Profile: the flag lists of a new one take their lengths
    // from these tables.
    GameCode::GameDataManager::GetInstance()->Init();
  }
  void TearDown() override {
    // Undoes SetUp from the inside out. The preferences are cleared while the data folder still
    // points at the scratch folder; an empty path then takes that setting away.
    GameCode::GameDataManager::DestroyInstance();
    PlayerPrefs::DeleteAll();
    Engine::DataFolder::Set({});
    EngineTest::TearDown();
  }

  std::filesystem::path SaveFile() const { return data_ / "user.dat"; }
  // A missing file gives the marker text rather than an empty string, so a comparison can tell "no
  // save" from "a save of zero bytes".
  std::string ReadSave() const { return AtomicFile::ReadAll(SaveFile()).value_or("(no file)"); }
  // Goes around AtomicFile, so the text may be broken at will and Writes() does not move. The
  // temporary stream closes at the end of the statement, so a Profile constructed next sees the
  // whole text.
  void WriteSave(const std::string& text) const { std::ofstream(SaveFile(), std::ios::binary) << text; }
  // Only differences between two readings are used, so a test does not depend on how many saves
  // ran before it in the same process.
  static std::uint64_t Writes() { return AtomicFile::WriteCount("user.dat"); }

  // Matches at the start of the name only: "user.dat" finds the save and its kept copies,
  // ".user.dat" finds the temporary files. The order of the result is whatever the directory
  // gives, so callers with several matches must not rely on it.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(data_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }

  std::filesystem::path data_;
};

TEST_F(ProfileTest, NewProfileHasTheDefaultsAndSizedFlagsAndWritesNothing) {
  // Read before the constructor runs, so that a write made while constructing would be noticed.
  std::uint64_t before = Writes();
  Profile profile;
  const UserData& d = profile.userData();
  EXPECT_EQ(d.GoldCount, 0);
  EXPECT_EQ(d.Day, 1);
  EXPECT_EQ(d.OnlineOpend, std::vector<bool>(9, false));
  EXPECT_EQ(d.TimerOpend, std::vector<bool>(4, false));
  EXPECT_TRUE(profile.IsShowMainGuid());
  EXPECT_TRUE(profile.IsShowFlipBackGuid());
  EXPECT_FALSE(d.Box_Lv01.has_value());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(Writes(), before);
}

TEST_F(ProfileTest, FirstSaveOfANewProfileTakesTodayAndResetsTheDailyValues) {
  Profile profile;
  // These three need values other than their defaults, or a reset could not be told from no change
  // at all.
  profile.userData().OnlineTime = 5;
  profile.userData().CurOpenTimingsRewardIdex = 2;
  profile.userData().OnlineOpend[0] = true;
  profile.SaveData();
  // A new profile says day 1: unless today is the 1st, the first save is a new day.
  const bool newDay = Today() != 1;
  EXPECT_EQ(profile.userData().Day, Today());
  EXPECT_FLOAT_EQ(profile.userData().OnlineTime, newDay ? 0.f : 5.f);
  EXPECT_EQ(profile.userData().CurOpenTimingsRewardIdex, newDay ? 0 : 2);
  EXPECT_EQ(profile.userData().OnlineOpend[0], !newDay);
  // The comma closes the number: without it a search for day 1 would also match "Day":12.
  EXPECT_NE(ReadSave().find("\"Day\":" + std::to_string(Today()) + ","), std::string::npos);
}

TEST_F(ProfileTest, DayCheckAtLoadResetsOnlyOnANewDayAndOnlyInMemory) {
  struct Case {
    int day;
    bool reset;
  };
  // OtherDay steps to the next day and wraps after 28: the 5th gives 6, the 28th gives 1 and the
  // 31st gives 4. The result is always from 1 to 28 and differs from today.
  for (const Case c : {Case{OtherDay(), true}, Case{Today(), false}}) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    const std::string file = "{\"OnlineTime\":100.5,\"Day\":" + std::to_string(c.day) +
                             ",\"CurOpenTimingsRewardIdex\":3,\"OnlineOpend\":[true,true],\"TimerOpend\":[true]}";
    WriteSave(file);
    Profile profile;
    const UserData& d = profile.userData();
    EXPECT_EQ(d.Day, Today());
    EXPECT_FLOAT_EQ(d.OnlineTime, c.reset ? 0.f : 100.5f);
    EXPECT_EQ(d.CurOpenTimingsRewardIdex, c.reset ? 0 : 3);
    // The lists keep the length they had in the file.
    EXPECT_EQ(d.OnlineOpend, std::vector<bool>(2, !c.reset));
    EXPECT_EQ(d.TimerOpend, std::vector<bool>(1, !c.reset));
    // The reset lives in the record alone until something saves, so the file still holds the old
    // day and values.
    EXPECT_EQ(ReadSave(), file);
  }
}

TEST_F(ProfileTest, SaveWritesOneCompactLineWithTheKeysInFileOrder) {
  Profile profile;
  UserData& d = profile.userData();
  // With a stale Day the save would count as the first of a new day and would zero OnlineTime and
  // the flag lists set below.
  d.Day = Today();
  d.GoldCount = 150;
  d.DiamondCount = 3;
  d.UnLockLevel = 4;
  d.CurSelectPlayerCarID = 1;
  d.OnlineTime = 12.5f;
  d.OnlineOpend = {true, false};
  d.TimerOpend = {false};
  d.IsShowHpGuid = false;
  d.UnlockEndlessLevelID = 2;
  profile.SaveData();
  // The three boxes are not set in this test, and an unset box is still written, as a record of
  // zeros.
  const std::string zeros = R"({"StartHour":0,"EndHour":0,"Gold":0,"Diamond":0})";
  // Compares the whole text, so a new, renamed or moved key has to be changed here too. The lists
  // are written with the lengths they have in memory, 2 and 1, not those of the tables.
  EXPECT_EQ(ReadSave(),
            R"({"GoldCount":150,"DiamondCount":3,"UnLockLevel":4,"CurSelectPlayerCarID":1,"OnlineTime":12.5,"Day":)" +
                std::to_string(Today()) +
                R"(,"CurOpenTimingsRewardIdex":0,"OnlineOpend":[true,false],"TimerOpend":[false],)"
                R"("LevelBaoxingData":"","LevelBaoxing1":"","Box_Lv01":)" +
                zeros + R"(,"Box_Lv02":)" + zeros + R"(,"Box_Lv03":)" + zeros +
                R"(,"IsShowMainGuid":true,"IsShowHpGuid":false,"IsShowMascotGuid":true,"IsShowAcceleratorGuid":true,)"
                R"("IsShowBrakeGuid":true,"IsShowUpGradeGuid":true,"IsShowFlipForwardGuid":true,)"
                R"("IsShowFlipBackGuid":true,"UnlockEndlessLevelID":2,"IsShowMainMenuGuid":true})"
                "\n");
}

TEST_F(ProfileTest, EverythingSavedLoadsBackTheSame) {
  {
    Profile profile;
    UserData& d = profile.userData();
    // The fields set by hand need no save of their own: each operation further down writes the
    // whole record, and a Day of today keeps it from resetting the daily values.
    d.Day = Today();
    d.OnlineTime = 0.1f;
    // The quotes inside the text check that strings are escaped on writing and unescaped on
    // reading.
    d.LevelBaoxingData = "chests \"3\"";
    d.Box_Lv02 = GameCode::TimingsItem{7, 10, 300, 5};
    d.OnlineOpend = {false, true, true};
    profile.AddGold(1234);
    profile.AddDiamond(7);
    profile.SetCurSelectPlayerCarID(3);
    profile.BrakeGuidSucceed();
  }
  Profile loaded;
  const UserData& d = loaded.userData();
  EXPECT_EQ(d.GoldCount, 1234);
  EXPECT_EQ(d.DiamondCount, 7);
  EXPECT_EQ(d.CurSelectPlayerCarID, 3);
  // An exact comparison: the decimal text in the file must carry enough digits to give back the
  // same value.
  EXPECT_EQ(d.OnlineTime, 0.1f);
  EXPECT_EQ(d.LevelBaoxingData, "chests \"3\"");
  ASSERT_TRUE(d.Box_Lv02.has_value());
  EXPECT_EQ(d.Box_Lv02->EndHour, 10);
  EXPECT_EQ(d.Box_Lv02->Gold, 300);
  // A record written as zeros reads back as a record.
  ASSERT_TRUE(d.Box_Lv01.has_value());
  EXPECT_EQ(d.Box_Lv01->Gold, 0);
  EXPECT_EQ(d.OnlineOpend, (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(d.IsShowBrakeGuid);
  EXPECT_TRUE(d.IsShowMainGuid);
}

TEST_F(ProfileTest, PartialFileLoadsItsKeysAndKeepsTheDefaultsOfTheRest) {
  // Day is given as today so that the day check does not clear the OnlineOpend list under test.
  // SomethingNew is a key UserData does not know; it must be skipped, not taken for damage.
  WriteSave("{\"GoldCount\":77,\"Day\":" + std::to_string(Today()) +
            ",\"OnlineOpend\":[true,false],\"SomethingNew\":{\"a\":1},\"IsShowMainGuid\":false}");
  Profile profile;
  const UserData& d = profile.userData();
  EXPECT_EQ(d.GoldCount, 77);
  EXPECT_FALSE(d.IsShowMainGuid);
  EXPECT_TRUE(d.IsShowHpGuid);
  EXPECT_TRUE(d.IsShowUpGradeGuid);
  EXPECT_EQ(d.UnLockLevel, 0);
  // Shorter than the online table, and kept so; a missing list stays empty.
  EXPECT_EQ(d.OnlineOpend, (std::vector<bool>{true, false}));
  EXPECT_TRUE(d.TimerOpend.empty());
  EXPECT_TRUE(FilesStartingWith("user.dat.corrupt").empty());
}

TEST_F(ProfileTest, DamagedFilesAreKeptAsideWithAWarningAndTheGameStartsFresh) {
  // Each text is handled as a whole. The one ending in "garbage" starts with a valid object
  // holding 9 gold and a cleared guide flag, yet the checks below expect 0 gold and the flag still
  // set: nothing is taken over from a damaged file.
  const std::string cases[] = {
      "",                                           // cut off before anything was written
      "{\"GoldCount\":5000,\"DiamondCount\":",      // cut off midway
      "[1,2,3]",                                    // not an object
      "null",
      "{\"GoldCount\":\"lots\"}",                   // wrong types
      "{\"OnlineOpend\":[1,0]}",
      "{\"IsShowMainGuid\":false,\"GoldCount\":9}garbage",
      // Nested far beyond any save: copying or printing it would overflow the stack.
      "{\"Box_Lv01\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("file: " + text);
    // The prefix covers the save and the copies kept in earlier rounds; without this the count of
    // exactly one kept file would fail from the second round on.
    for (const auto& old : FilesStartingWith("user.dat")) std::filesystem::remove(old);
    WriteSave(text);
    TestSupport::LogCapture log;
    Profile profile;

    EXPECT_EQ(profile.Gold(), 0);
    EXPECT_TRUE(profile.IsShowMainGuid());
    // Nine is the length from the online table, as in a new profile. A readable file that lacks
    // the list gives an empty one instead.
    EXPECT_EQ(profile.userData().OnlineOpend.size(), 9u);
    auto kept = FilesStartingWith("user.dat.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(AtomicFile::ReadAll(kept[0]), text);
    // The damaged file is moved, not copied, so the next start finds no save rather than the same
    // damage again.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    bool warned = false;
    for (size_t i = 0; i < log.lines.size(); ++i)
      warned |= log.types[i] == Engine::LogType::Warning && log.lines[i].find("user.dat") != std::string::npos &&
                log.lines[i].find(kept[0].filename().string()) != std::string::npos;
    EXPECT_TRUE(warned);

    // The next save starts a new file and leaves the kept one alone.
    profile.AddGold(10);
    EXPECT_EQ(UserData::FromJson(ReadSave())->GoldCount, 10);
    EXPECT_EQ(AtomicFile::ReadAll(kept[0]), text);
  }
}

// Lines of the log that are warnings and contain `text`.
int WarningsWith(const TestSupport::LogCapture& log, const std::string& text) {
  // lines and types run in parallel, one entry each per logged message. A message counts once,
  // however often the text occurs in it.
  int n = 0;
  for (size_t i = 0; i < log.lines.size(); ++i)
    n += log.types[i] == Engine::LogType::Warning && log.lines[i].find(text) != std::string::npos;
  return n;
}

TEST_F(ProfileTest, AbsurdValuesAreClampedOnLoadWithOneWarningNamingTheField) {
  struct Case {
    const char* name;
    std::string key;
    std::string value;
    // Returns double so that one table can hold int and floating fields alike; the int32 limit
    // 2147483647 is exact in a double.
    std::function<double(const UserData&)> field;
    double expected;
  };
  // The expected values show the limits: balances stop at 0 and 2147483647, the unlock level at
  // 69, online time at 86400 s, which is 24 times 3600. The timed reward index stops at 4, equal
  // to the number of rewards, so one past the last entry is still a legal value.
  const Case cases[] = {
      {"negative gold", "GoldCount", "-5", [](const UserData& d) { return d.GoldCount; }, 0},
      {"gold beyond int32", "GoldCount", "1e20", [](const UserData& d) { return d.GoldCount; }, 2147483647},
      {"negative diamonds", "DiamondCount", "-1", [](const UserData& d) { return d.DiamondCount; }, 0},
      {"negative unlock level", "UnLockLevel", "-7", [](const UserData& d) { return d.UnLockLevel; }, 0},
      {"unlock level past the last", "UnLockLevel", "2000000000", [](const UserData& d) { return d.UnLockLevel; }, 69},
      {"car that does not exist", "CurSelectPlayerCarID", "99",
       [](const UserData& d) { return d.CurSelectPlayerCarID; }, 0},
      {"negative online time", "OnlineTime", "-30.5", [](const UserData& d) { return d.OnlineTime; }, 0},
      {"online time longer than a day", "OnlineTime", "1e300", [](const UserData& d) { return d.OnlineTime; }, 86400},
      {"timed reward index past the table", "CurOpenTimingsRewardIdex", "40",
       [](const UserData& d) { return d.CurOpenTimingsRewardIdex; }, 4},
      {"endless level past the table", "UnlockEndlessLevelID", "-3",
       [](const UserData& d) { return d.UnlockEndlessLevelID; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& old : FilesStartingWith("user.dat")) std::filesystem::remove(old);
    // Day is today, or the daily reset would zero OnlineTime and the reward index and hide the
    // clamping. In the gold cases the key appears twice, first with 7; the expected results show
    // that the later value counts.
    const std::string file = "{\"Day\":" + std::to_string(Today()) + ",\"GoldCount\":7,\"" + c.key + "\":" + c.value + "}";
    WriteSave(file);
    TestSupport::LogCapture log;
    Profile profile;
    EXPECT_EQ(c.field(profile.userData()), c.expected);
    EXPECT_EQ(WarningsWith(log, c.key), 1) << (log.lines.empty() ? "(no log)" : log.lines.back());
    EXPECT_EQ(WarningsWith(log, "damaged"), 0);
    // The rest of the file is the player's and stays; nothing is kept aside.
    if (c.key != "GoldCount") {
      EXPECT_EQ(profile.Gold(), 7);
    }
    EXPECT_TRUE(FilesStartingWith("user.dat.corrupt").empty());
    EXPECT_EQ(ReadSave(), file) << "loading alone writes nothing";
  }
}

TEST_F(ProfileTest, PlayTimeKeepsCountingFramesLateInTheDayAndOldFloatFilesLoad) {
  // A save written by the float build; 86000 s is late in a long day of play.
  WriteSave("{\"Day\":" + std::to_string(Today()) + ",\"OnlineTime\":86000.5}");
  Profile profile;
  EXPECT_DOUBLE_EQ(profile.userData().OnlineTime, 86000.5);
  // Ten seconds of frames, added as Game adds them.
  const float frame = 1.0f / 60.0f;
  // OnlineTime has to be a double for this. Near 86000 neighbouring floats are 1/128 s apart, so
  // adding 1/60 s to a float would round to 2/128 s, and 600 frames would give 9.375 s instead of
  // 10.
  for (int i = 0; i < 600; ++i) profile.userData().OnlineTime += frame;
  EXPECT_NEAR(profile.userData().OnlineTime - 86000.5, 10.0, 1e-4);
  profile.SaveData();
  EXPECT_NEAR(UserData::FromJson(ReadSave())->OnlineTime, profile.userData().OnlineTime, 1e-9);
}

// A save that is no regular file, or one this user may not read.
struct UnreadableSave {
  const char* name;
  // Puts the unreadable thing at the path of the save. It runs after SetUp, when the folder
  // exists, and before the Profile is constructed.
  std::function<void(const std::filesystem::path&)> make;
  // Text that the single warning must contain. The test also looks for "permission" in it to
  // decide whether to skip under root, so the wording of that case matters.
  std::string said;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const UnreadableSave& save, std::ostream* out) { *out << save.name; }

// Takes the scratch folder and helpers from ProfileTest and adds only the parameter, because
// TEST_P needs a fixture that has one.
class UnreadableSaveTest : public ProfileTest, public ::testing::WithParamInterface<UnreadableSave> {};

TEST_P(UnreadableSaveTest, IsReportedAsWhatItIsAndKeptAside) {
  const UnreadableSave& c = GetParam();
  // Root reads any file whatever its mode.
  if (c.said.find("permission") != std::string::npos && geteuid() == 0)
    GTEST_SKIP() << "running as root, which may read a file of mode 0000";
  c.make(SaveFile());
  {
    TestSupport::LogCapture log;
    Profile profile;  // a pipe would block here for ever if it were opened
    EXPECT_EQ(profile.Gold(), 0);
    EXPECT_EQ(WarningsWith(log, c.said), 1) << (log.lines.empty() ? "(no log)" : log.lines.back());
    // These saves may hold good data that just cannot be reached, so the log must not call them
    // damaged.
    EXPECT_EQ(WarningsWith(log, "damaged"), 0);
    EXPECT_EQ(FilesStartingWith("user.dat.corrupt-").size(), 1u);
    // The next save makes a new file in its place.
    profile.AddGold(3);
    EXPECT_EQ(UserData::FromJson(ReadSave())->GoldCount, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnreadableSaveTest,
    ::testing::Values(
        UnreadableSave{"NamedPipe", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                       "is not a save file (it is a named pipe)"},
        UnreadableSave{"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
                       "is not a save file (it is a folder)"},
        UnreadableSave{"NoReadPermission",
                       [](const std::filesystem::path& f) {
                         // The text goes in before the mode is taken away, since a file of mode
                         // 0000 could not be opened for writing afterwards. Its 5 gold must not
                         // show up in the profile, which is expected to start at 0.
                         std::ofstream(f) << "{\"GoldCount\":5}";
                         std::filesystem::permissions(f, std::filesystem::perms::none);
                       },
                       "cannot be read: permission denied"}),
    [](const ::testing::TestParamInfo<UnreadableSave>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, StaleTemporaryFilesOfKilledSavesAreRemovedAtStartUp) {
  // A process that has ended: its id names no writer any more.
  pid_t child = fork();
  // _exit ends the child without running exit handlers or flushing output buffers copied from the
  // test process, which would print things twice.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, an ended child remains a zombie and its process id still counts as
  // existing.
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string mine = std::to_string(getpid());
  struct Name {
    std::string name;
    bool removed;
  };
  // A file is removed only if its name is .user.dat.tmp-, a process id, a dash and a number, and
  // that process is gone. Each row marked false breaks one part of this rule.
  const Name names[] = {
      {".user.dat.tmp-" + dead + "-0", true},
      {".user.dat.tmp-" + dead + "-17", true},
      {".user.dat.tmp-" + mine + "-3", false},  // this process may be writing it
      {".user.dat.tmp-" + dead, false},         // not our pattern
      {".user.dat.tmp-x-1", false},
      {".prefs.sqlite.tmp-" + dead + "-0", false},
      {"user.dat.tmp-" + dead + "-0", false},
  };
  for (const Name& n : names) std::ofstream(data_ / n.name) << "{\"GoldCount\":1";
  // Constructing the profile is what cleans up; no save or other call is needed.
  Profile profile;
  for (const Name& n : names) EXPECT_EQ(!std::filesystem::exists(data_ / n.name), n.removed) << n.name;
}

TEST_F(ProfileTest, AFileDamagedTwiceInOneSecondKeepsBothCopies) {
  // The two loads follow each other at once, so a kept name made from the time in seconds alone
  // could be the same for both, and the second would replace the first.
  WriteSave("{broken one");
  { Profile first; }
  WriteSave("{broken two");
  { Profile second; }
  auto kept = FilesStartingWith("user.dat.corrupt-");
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> texts = {*AtomicFile::ReadAll(kept[0]), *AtomicFile::ReadAll(kept[1])};
  // The directory lists the copies in no fixed order, so the texts are sorted before they are
  // compared.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"{broken one", "{broken two"}));
}

// Lowers the largest file this process may write, so the next save fails midway.
class FileSizeLimit {
 public:
  // The limit holds for every file the process writes, not just the save, so keep the scope of
  // this object small.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead, as on a disk that takes no more.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit goes down. A process without special rights could not raise a lowered
    // hard limit again, and the destructor would fail to restore it.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(ProfileTest, FailedSaveRaisesAndLeavesThePreviousFileWhole) {
  Profile profile;
  profile.AddGold(10);
  const std::string before = ReadSave();
  ASSERT_NE(before.find("\"GoldCount\":10,"), std::string::npos);
  {
    // 64 bytes are far less than a full record, so the write starts and then breaks off.
    FileSizeLimit limit(64);
    profile.userData().GoldCount += 5;
    // SaveData passes the failure on to its caller, while AddGold in the test of the refusing
    // folder must not throw.
    EXPECT_THROW(profile.SaveData(), std::runtime_error);
  }
  // The old text survives because the new one goes to a temporary file first and takes the place
  // of user.dat only when complete.
  EXPECT_EQ(ReadSave(), before);
  EXPECT_TRUE(FilesStartingWith(".user.dat").empty()) << "a temporary file was left behind";
  EXPECT_EQ(profile.Gold(), 15);
  EXPECT_TRUE(profile.HasUnsavedChanges());
  // Once the disk takes writes again, the held-back change reaches the file.
  profile.Flush();
  EXPECT_EQ(UserData::FromJson(ReadSave())->GoldCount, 15);
  EXPECT_FALSE(profile.HasUnsavedChanges());
}

TEST_F(ProfileTest, AFolderThatRefusesSavesIsReportedOnceAndPlayGoesOnInMemory) {
  auto realClock = Profile::wallClock;
  // Ties the clock that paces saves to engine time, so it advances with Frames() and the test does
  // not have to wait.
  Profile::wallClock = [] { return Engine::Time::unscaledTimeAsDouble(); };
  // Restores the clock in a destructor, so that an early return cannot leak the replacement into
  // later tests. It is declared before the profile and therefore destroyed after it.
  struct Restore {
    std::function<double()> clock;
    ~Restore() { Profile::wallClock = clock; }
  } restore{realClock};
  Profile profile;
  profile.userData().Day = Today();
  profile.AddGold(10);
  const std::string before = ReadSave();
  TestSupport::LogCapture log;
  std::uint64_t writes = Writes();
  {
    FileSizeLimit limit(64);
    // A hundred seconds of frames and a few changes: nothing thrown, one warning.
    for (int i = 0; i < 6000; ++i) {
      Frames(1);
      profile.userData().OnlineTime += 1.0 / 60.0;
      profile.SaveOnlineTime();
      // True for i = 0, 2000 and 4000, so three coins join the first 10 and make the 13 expected
      // below.
      if (i % 2000 == 0) {
        EXPECT_NO_THROW(profile.AddGold(1));
      }
    }
    EXPECT_EQ(WarningsWith(log, "cannot save the profile"), 1);
    EXPECT_TRUE(profile.IsSaveFailing());
    EXPECT_EQ(profile.Gold(), 13);
  }
  // The counter moves only for writes that succeed; all the refused attempts leave it where it
  // was.
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(ReadSave(), before);
  // Frames alone do not retry; the next real change does, and saves everything.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    profile.SaveOnlineTime();
  }
  EXPECT_EQ(Writes(), writes);
  profile.AddGold(1);
  EXPECT_EQ(Writes(), writes + 1);
  EXPECT_FALSE(profile.IsSaveFailing());
  EXPECT_EQ(UserData::FromJson(ReadSave())->GoldCount, 14);
  EXPECT_TRUE(log.Contains("The profile is saved again"));
}

// The whole game on a data folder that refuses writes: it plays on and says so once,
// where it used to log an exception every frame.
// Both ways of writing: at once, and on the save writer's thread as the executables do.
class RefusedSaveGameTest : public TestSupport::GameTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The background flag is reset after the base TearDown, so the game is shut down in the same
  // write mode it ran in.
  void TearDown() override {
    Profile::wallClock = realClock_;
    TestSupport::GameTest::TearDown();
    Profile::writeInBackground = false;
  }
  // Taken when the fixture is constructed, before the test body replaces the clock.
  std::function<double()> realClock_ = Profile::wallClock;
};

TEST_P(RefusedSaveGameTest, TheGamePlaysOnAndSaysItOnce) {
  // Real time runs with the game, as it does for a player, so the game saves every second.
  Profile::wallClock = [] { return Engine::Time::unscaledTimeAsDouble(); };
  SkipFirstRun();
  Launch();
  Profile::writeInBackground = GetParam();
  TestSupport::LogCapture log;
  {
    FileSizeLimit limit(16);
    Frames(600);
    ASSERT_NE(GameCore::Game::Profile(), nullptr);
    // A write on the writer's thread is known to have failed only once it has run.
    for (int wait = 0; wait < 200 && !GameCore::Game::Profile()->IsSaveFailing(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Frames(60);
    }
    Frames(600);
    // At least 1200 frames run under the limit, 20 s at 60 frames a second. The bound of 18 leaves
    // some room for frames that do not count as play.
    EXPECT_GT(GameCore::Game::Profile()->userData().OnlineTime, 18.0);
  }
  int said = 0;
  for (const std::string& line : log.lines) said += line.find("cannot save the profile") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(GameCore::Game::Profile()->IsSaveFailing());
}

INSTANTIATE_TEST_SUITE_P(Writes, RefusedSaveGameTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnTheWriterThread" : "AtOnce");
                         });

TEST_F(ProfileTest, OnlineTimeIsSavedAtMostOnceASecondAndFlushWritesTheRest) {
  // Real time runs with the game here, as it does for a player.
  auto realClock = Profile::wallClock;
  Profile::wallClock = [] { return Engine::Time::unscaledTimeAsDouble(); };
  struct Restore {
    std::function<double()> clock;
    ~Restore() { Profile::wallClock = clock; }
  } restore{realClock};
  Profile profile;
  profile.userData().Day = Today();
  const float frame = 1.0f / 60.0f;
  std::uint64_t before = Writes();
  // Ten seconds of Game's per-frame online time.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    profile.userData().OnlineTime += frame;
    profile.SaveOnlineTime();
  }
  std::uint64_t written = Writes() - before;
  // The first frame writes at once and then one write follows per second: ten seconds give 10
  // writes, or 11 if the last one still falls inside the loop.
  EXPECT_GE(written, 10u);
  EXPECT_LE(written, 11u);
  // The file is at most a second behind.
  float inFile = UserData::FromJson(ReadSave())->OnlineTime;
  // The extra frame allows for the pacing being checked only once per frame, so a write may come
  // up to a frame after its second is over.
  EXPECT_LE(profile.userData().OnlineTime - inFile, 1.0f + frame);

  // An immediate save counts as the write of this second.
  profile.AddGold(1);
  // Taken after AddGold has written, so its save is not counted. The 30 frames that follow are
  // half a second, too short for another paced write.
  before = Writes();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    profile.userData().OnlineTime += frame;
    profile.SaveOnlineTime();
  }
  EXPECT_EQ(Writes(), before);
  EXPECT_TRUE(profile.HasUnsavedChanges());

  // Pause and quit flush what was held back, once.
  profile.Flush();
  profile.Flush();
  // The first Flush writes and leaves nothing unsaved, so the second adds no write.
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_FLOAT_EQ(UserData::FromJson(ReadSave())->OnlineTime, profile.userData().OnlineTime);
}

TEST_F(ProfileTest, AFastHeadlessRunDoesNotWriteOnceASimulatedSecond) {
  auto realClock = Profile::wallClock;
  double wall = 100;
  // The clock refers to the local variable, so it must be put back before wall goes out of scope.
  // Restore is declared after wall and is destroyed first.
  Profile::wallClock = [&wall] { return wall; };
  struct Restore {
    std::function<double()> clock;
    ~Restore() { Profile::wallClock = clock; }
  } restore{realClock};
  Profile profile;
  profile.userData().Day = Today();
  const std::uint64_t before = Writes();
  // Ten simulated seconds within one real second: one write.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    profile.userData().OnlineTime += 1.0f / 60.0f;
    profile.SaveOnlineTime();
  }
  // The first frame writes; the other 599 are held back because the wall clock stands at 100,
  // although engine time moves on by ten seconds.
  EXPECT_EQ(Writes() - before, 1u);
  // Once a real second has passed too, the next frame writes.
  wall += 1.0;
  Frames(1);
  profile.SaveOnlineTime();
  EXPECT_EQ(Writes() - before, 2u);
}

TEST_F(ProfileTest, BalanceOperationsSaveAtOnceAndLogTheirLines) {
  struct Case {
    const char* name;
    int startGold, startDiamond;
    std::function<void(Profile&)> op;
    int gold, diamond;
    std::string line;
  };
  // Taking 50 from 30 leaves 0, not -20, and the log still names the 50 asked for. Adding 100000
  // to 2147483000 would make 2147583000, beyond an int, so the balance stops at 2147483647.
  const Case cases[] = {
      {"add gold", 50, 0, [](Profile& p) { p.AddGold(100); }, 150, 0, "增加100金币,当前金币数量150"},
      {"use gold", 80, 0, [](Profile& p) { p.UseGold(30); }, 50, 0, "使用30金币,当前剩余金币数量50"},
      {"use more gold than there is", 30, 0, [](Profile& p) { p.UseGold(50); }, 0, 0, "使用50金币,当前剩余金币数量0"},
      {"add diamonds", 0, 2, [](Profile& p) { p.AddDiamond(5); }, 0, 7, "增加5钻石,当前钻石数量7"},
      {"use diamonds", 0, 7, [](Profile& p) { p.UseDiamond(3); }, 0, 4, "使用3钻石,当前钻石数量4"},
      {"gold does not wrap around", 2147483000, 0, [](Profile& p) { p.AddGold(100000); }, 2147483647, 0,
       "增加100000金币,当前金币数量2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile profile;
    // Both balances are set in every round because the new Profile loads the file left by the
    // round before. Setting them directly neither saves nor logs, so the counts below belong to
    // the operation alone.
    profile.userData().GoldCount = c.startGold;
    profile.userData().DiamondCount = c.startDiamond;
    std::uint64_t before = Writes();
    TestSupport::LogCapture log;
    c.op(profile);
    EXPECT_EQ(profile.Gold(), c.gold);
    EXPECT_EQ(profile.Diamond(), c.diamond);
    EXPECT_EQ(Writes(), before + 1);
    auto saved = UserData::FromJson(ReadSave());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GoldCount, c.gold);
    EXPECT_EQ(saved->DiamondCount, c.diamond);
    EXPECT_EQ(log.Count(c.line), 1) << (log.lines.empty() ? "(no log)" : log.lines.back());
  }
}

TEST_F(ProfileTest, LevelUnlocksStopAtTheLastLevel) {
  Profile profile;
  profile.userData().UnLockLevel = 68;
  // The result is false when a new level was unlocked and true when nothing changed, which is easy
  // to read the wrong way round. Finishing level 68 raises the unlock level to 69, where it stops.
  EXPECT_FALSE(profile.TryUpGradeLevel(68));
  EXPECT_EQ(profile.UnLockLevel(), 69);
  EXPECT_EQ(UserData::FromJson(ReadSave())->UnLockLevel, 69);
  EXPECT_TRUE(profile.TryUpGradeLevel(69));
  EXPECT_EQ(profile.UnLockLevel(), 69);
  // Replaying an older level changes nothing.
  profile.userData().UnLockLevel = 10;
  EXPECT_TRUE(profile.TryUpGradeLevel(4));
  EXPECT_EQ(profile.UnLockLevel(), 10);

  // The next level is one higher but at most 70, so 70 and 75 both give 70.
  for (auto [level, next] : {std::pair{3, 4}, {69, 70}, {70, 70}, {75, 70}}) EXPECT_EQ(profile.GetNextLevel(level), next);

  std::uint64_t before = Writes();
  // The debug unlock limits its argument to 0 to 70, one above the 69 at which TryUpGradeLevel
  // stops. The last row leaves 33, which the save below has to carry.
  for (auto [level, unlocked] : {std::pair{-5, 0}, {100, 70}, {33, 33}}) {
    profile.DebugUnlockLevel(level);
    EXPECT_EQ(profile.UnLockLevel(), unlocked);
  }
  EXPECT_EQ(Writes(), before) << "the debug unlock waits for the next save";
  // Any operation that saves writes the whole record, so the unlock level set by the debug call
  // reaches the file together with this one.
  profile.SetUnlockEndlessLevelID(2);
  auto saved = UserData::FromJson(ReadSave());
  EXPECT_EQ(saved->UnLockLevel, 33);
  EXPECT_EQ(saved->UnlockEndlessLevelID, 2);
}

TEST_F(ProfileTest, SelectingTheCurrentCarAgainNeitherSavesNorLogs) {
  Profile profile;
  std::uint64_t before = Writes();
  TestSupport::LogCapture log;
  // A new profile has car 0 selected, so this changes nothing.
  profile.SetCurSelectPlayerCarID(0);
  EXPECT_EQ(Writes(), before);
  EXPECT_TRUE(log.lines.empty());
  profile.SetCurSelectPlayerCarID(2);
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(log.Count("修改车辆id为2"), 1);
  EXPECT_EQ(UserData::FromJson(ReadSave())->CurSelectPlayerCarID, 2);
}

TEST_F(ProfileTest, EachTutorialStepClearsItsOwnFlagAndSaves) {
  struct Case {
    const char* name;
    // Pairs the call that finishes a step with the query for its flag. A new tutorial step needs a
    // row here, or neither its own flag nor its effect on the others is checked.
    void (Profile::*done)();
    bool (Profile::*shown)() const;
  };
  const Case cases[] = {
      {"main", &Profile::MainGuidSucceed, &Profile::IsShowMainGuid},
      {"hp", &Profile::HpGuidSucceed, &Profile::IsShowHpGuid},
      {"mascot", &Profile::MascotGuidSucceed, &Profile::IsShowMascotGuid},
      {"accelerator", &Profile::AcceleratorGuidSucceed, &Profile::IsShowAcceleratorGuid},
      {"brake", &Profile::BrakeGuidSucceed, &Profile::IsShowBrakeGuid},
      {"upgrade", &Profile::UpGradeGuidSucceed, &Profile::IsShowUpGradeGuid},
      {"flip forward", &Profile::FlipForwardGuidSucceed, &Profile::IsShowFlipForwardGuid},
      {"flip back", &Profile::FlipBaclGuidSucceed, &Profile::IsShowFlipBackGuid},
      {"main menu", &Profile::MainMenuGuidSucceed, &Profile::IsShowMainMenuGuid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the flags cleared in earlier rounds would be loaded again, and each round must
    // start with all of them set.
    std::filesystem::remove(SaveFile());
    Profile profile;
    (profile.*c.done)();
    EXPECT_FALSE((profile.*c.shown)());
    Profile reloaded;
    // Both references point into the same array, so comparing addresses tells whether this is the
    // row under test. Reading a second Profile proves that the flag reached the file and that no
    // other flag changed.
    for (const Case& other : cases) EXPECT_EQ((reloaded.*other.shown)(), &other != &c) << other.name;
  }
}

TEST_F(ProfileTest, ClearUserDataRemovesTheFileAndTheStoreButNotTheLiveRecord) {
  Profile profile;
  profile.AddGold(40);
  PlayerPrefs::SetInt("PlayerCar_Engine_Levle_ID_0", 4);
  // A static call that works on the stored data only; it does not know of the profile living in
  // this test.
  Profile::ClearUserData();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCar_Engine_Levle_ID_0"));
  EXPECT_EQ(profile.Gold(), 40);
  // A live Profile writes its old record back with the next save, so a caller who wants the data
  // to stay cleared must also replace that object.
  profile.SaveData();
  EXPECT_EQ(UserData::FromJson(ReadSave())->GoldCount, 40);
}

}  // namespace
