/*
 * Checks the key-value store on a real SQLite file in a temporary folder. Many tests write through
 * one store, then open another on the same folder, so that the values must come from disk. The
 * checkpoint tests copy the main file alone while the store is open, which shows what has already
 * moved out of the journal. The damage tests plant a broken file and expect it to be set aside
 * under a new name, reported in the log and replaced by an empty store that works. A store without
 * a folder, or with an unreachable one, lives in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <thread>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/LogCapture.h"
#include "tests/engine/storage/TempFolder.h"
#include "support/ParamNames.h"

using Engine::AtomicFile;
using Engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open() { return std::make_unique<KeyValueStore>(folder.Path()); }

  std::filesystem::path StoreFile() const { return folder.Path() / "prefs.sqlite"; }

  // Names in the folder that look like set-aside damaged stores.
  std::vector<std::string> AsideFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      std::string name = entry.path().filename().string();
      // rfind with position 0 can only match at the start, so this is a prefix test.
      if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
  }

  TempFolder folder;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeReadBackAfterReopening) {
  // Both ends of the int range are included, so a value narrowed or widened wrongly on the way to
  // disk would show.
  const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     1.5f,
                                     -3.25e-7f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The length 10 keeps the bytes after the NUL; without it the string would end at "nul".
  const std::vector<std::string> strings = {"", "hello", std::string("nul\0inside", 10),
                                            "名前 🚗 ünïcödé", std::string(100000, 'x')};
  {
    // The inner scope destroys this store before the next one opens, so the reads below cannot be
    // answered from its memory.
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    for (size_t i = 0; i < ints.size(); ++i)
      ASSERT_TRUE(store->SetInt("i" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < floats.size(); ++i)
      ASSERT_TRUE(store->SetFloat("f" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < strings.size(); ++i)
      ASSERT_TRUE(store->SetString("s" + std::to_string(i), strings[i]));
    // Kept out of the table because NaN equals nothing, itself included, so it needs isnan rather
    // than EXPECT_EQ.
    ASSERT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  }
  auto store = Open();
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    // 7 is not among the stored values, so a lost key shows up as the default.
    float got = store->GetFloat("f" + std::to_string(i), 7.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // 0.0f and -0.0f compare equal; only the sign bit tells whether the minus survived.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(store->GetString("s" + std::to_string(i), "?"), strings[i]) << i;
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7.0f)));
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetInt("absent", -5), -5);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
}

TEST_F(KeyValueStoreTest, SettingAgainReplacesValueAndType) {
  auto store = Open();
  store->SetInt("Gold", 10);
  store->SetInt("Gold", 250);
  EXPECT_EQ(store->GetInt("Gold"), 250);

  store->SetString("Gold", "lots");
  EXPECT_EQ(store->GetString("Gold"), "lots");
  // A key holds one value of one type: the string took the integer's place, so GetInt finds
  // nothing of its type and returns the default.
  EXPECT_EQ(store->GetInt("Gold", -1), -1);

  // The new store is opened before the assignment destroys the old one, so for a moment both are
  // open on the same file.
  store = Open();
  EXPECT_EQ(store->GetString("Gold"), "lots");
}

// A getter of another type than the one stored returns its default rather than a
// converted value, like the player-prefs stores the game was written against.
TEST_F(KeyValueStoreTest, GetterOfAnotherTypeReturnsItsDefault) {
  auto store = Open();
  store->SetInt("int", 3);
  store->SetFloat("float", 3.5f);
  store->SetString("string", "3");

  // Not even the integer 3 is widened to 3.0f, and the string "3" below is not parsed as a number.
  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "d"), "d");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
  // HasKey looks at the key alone, whatever the type of its value.
  for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(store->HasKey(key)) << key;
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllRemoveOnlyWhatTheySay) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    EXPECT_TRUE(store->DeleteKey("b"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(store->DeleteKey("never-set"));
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", 9.0f), 9.0f);
  }
  {
    auto store = Open();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    // Written after DeleteAll to show that the store stays usable. The reopening below then proves
    // that both the deletion and this value reached the file.
    store->SetInt("after", 5);
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(KeyValueStoreTest, KeysWithAnyCharactersAreKeptApart) {
  // Keys that would break SQL built by joining strings, look like format or parameter
  // placeholders, or differ only in Unicode form, in a trailing space or after a NUL. Each must
  // stay a key of its own, compared byte by byte.
  const std::vector<std::string> keys = {
      "",
      "'",
      "\"",
      "''",
      "'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "Robert'); DELETE FROM prefs; --",
      "%s%n%d",
      "?1",
      "Level_{0}_CurMascotCount",
      "EndlessLevel_%s_MaxDistance",
      "钥匙",
      "🚗💨",
      "e\xCC\x81",  // e + combining accent: not the same key as the precomposed one
      "\xC3\xA9",
      std::string("nul\0a", 5),
      std::string("nul\0b", 5),
      "trailing space ",
      "trailing space",
      "line\nbreak",
      std::string(10000, 'k'),
  };
  {
    auto store = Open();
    // The value is the key's index plus 100, so the key "'" at index 1 holds 101. A wrong number
    // then shows which key it was confused with.
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 100));
  }
  auto store = Open();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store->HasKey(keys[i])) << i;
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  }
  EXPECT_FALSE(store->HasKey("x"));
  // The key is plain data: deleting it removes one entry, and the last check shows that the table
  // and its other keys are still there.
  EXPECT_TRUE(store->DeleteKey("'; DROP TABLE prefs; --"));
  EXPECT_FALSE(store->HasKey("'; DROP TABLE prefs; --"));
  EXPECT_TRUE(store->HasKey("'"));
}

TEST_F(KeyValueStoreTest, SaveLeavesEverythingInTheMainFile) {
  auto store = Open();
  store->SetInt("saved", 11);
  store->SetString("name", "car");
  ASSERT_TRUE(store->Save());
  // While the store stays open, a copy of the main file alone (no journal) must already
  // hold every value: that is what survives a power cut.
  TempFolder copy;
  // SQLite keeps recent commits in a separate journal file, which is left out here on purpose.
  // Values found in the copy must have been moved into the main file by Save.
  std::filesystem::copy_file(StoreFile(), copy.Path() / "prefs.sqlite");
  KeyValueStore copied(copy.Path());
  EXPECT_EQ(copied.GetInt("saved"), 11);
  EXPECT_EQ(copied.GetString("name"), "car");
}

// With checkpoints in the background a growing journal and a Save are checkpointed by
// the store's thread: the main file alone then holds what was written, while the store
// stays open.
TEST_F(KeyValueStoreTest, CheckpointsInTheBackgroundPutCommitsIntoTheMainFile) {
  auto store = Open();
  // The 4 is the journal size in pages beyond which the store's thread makes a checkpoint; it is
  // low so that a few commits suffice.
  store->CheckpointInBackground(4);
  // The checkpoint runs on another thread, so its counter is polled: up to 2000 sleeps of 1 ms, at
  // least two seconds in all. The final comparison still accepts a checkpoint that ended during
  // the last sleep.
  auto waitFor = [&](int checkpoints) {
    for (int i = 0; i < 2000 && store->backgroundCheckpoints() < checkpoints; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return store->backgroundCheckpoints() >= checkpoints;
  };
  // Each Set commits on its own, so forty of them add enough pages to pass the limit of 4.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(store->SetInt("k" + std::to_string(i), i));
  ASSERT_TRUE(waitFor(1)) << "the journal grew past 4 pages and nothing checkpointed it";
  ASSERT_TRUE(store->SetString("last", "written"));
  ASSERT_TRUE(store->Save());
  // Save returns at once; the main file alone shows the values once the thread is done.
  auto mainFileHolds = [&] {
    // Every attempt copies into a new folder, so the probing store opens its own file and not the
    // one in use.
    TempFolder copy;
    std::filesystem::copy_file(StoreFile(), copy.Path() / "prefs.sqlite");
    KeyValueStore copied(copy.Path());
    return copied.GetInt("k39", -1) == 39 && copied.GetString("last") == "written";
  };
  bool held = false;
  // The assignment inside the condition keeps the latest answer, so held is still right when the
  // loop runs out after 200 tries.
  for (int i = 0; i < 200 && !(held = mainFileHolds()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(held);
}

TEST_F(KeyValueStoreTest, InMemoryStoreWorksAndTouchesNoDisk) {
  KeyValueStore store;
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.FilePath().empty());
  EXPECT_TRUE(store.SetInt("k", 4));
  EXPECT_EQ(store.GetInt("k"), 4);
  // No disk was asked for, so Save succeeds here, unlike in the next test, where a folder was
  // given and could not be used.
  EXPECT_TRUE(store.Save());
  // A second store in memory shares nothing with the first.
  KeyValueStore other;
  EXPECT_FALSE(other.HasKey("k"));
}

TEST_F(KeyValueStoreTest, UnreachableFolderFallsBackToMemoryAndSaysSo) {
  // Must exist before the store, because the constructor is what logs the warning.
  LogCapture log;
  std::filesystem::path missing = folder.Path() / "no" / "such" / "folder";
  KeyValueStore store(missing);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Contains("in memory only"));
  EXPECT_TRUE(store.SetInt("k", 1));
  EXPECT_EQ(store.GetInt("k"), 1);
  // Nothing is on disk, so Save must not report that it is.
  EXPECT_FALSE(store.Save());
  // The fallback does not create the folders that were missing.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Builds a real store file holding many keys, closed (so it is one file).
void WriteRealStore(const std::filesystem::path& folder) {
  KeyValueStore store(folder);
  // The values alone take 2000 * 40 = 80,000 bytes, so the file spans many pages and the damage
  // below lands in the midst of real data.
  for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
}

struct Damage {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*make)(const std::filesystem::path& folder);
};

// A file that cannot be read gives an empty string, so callers that need content must check for
// that.
std::string Bytes(const std::filesystem::path& file) {
  return AtomicFile::ReadAll(file).value_or("");
}

// Replaces as many bytes as it writes, so the file keeps its size as long as the range lies inside
// it. An offset past the end makes replace throw.
void Overwrite(const std::filesystem::path& file, size_t offset, const std::string& bytes) {
  std::string contents = Bytes(file);
  contents.replace(offset, bytes.size(), bytes);
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, contents));
}

const Damage kDamages[] = {
    {"text file",
     [](const std::filesystem::path& folder) {
       std::string text;
       for (int i = 0; i < 200; ++i) text += "this is not a database\n";
       ASSERT_TRUE(AtomicFile::WriteAtomic(folder / "prefs.sqlite", text));
     }},
    {"random bytes",
     [](const std::filesystem::path& folder) {
       // The fixed seed gives the same bytes on every run.
       std::mt19937 random(7);
       std::string bytes(16384, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       ASSERT_TRUE(AtomicFile::WriteAtomic(folder / "prefs.sqlite", bytes));
     }},
    {"header wiped",
     [](const std::filesystem::path& folder) {
       WriteRealStore(folder);
       // An SQLite file begins with a header of 100 bytes. Only that is zeroed; the pages behind
       // it keep their content.
       Overwrite(folder / "prefs.sqlite", 0, std::string(100, '\0'));
     }},
    {"pages overwritten",
     [](const std::filesystem::path& folder) {
       WriteRealStore(folder);
       // Covers bytes 4096 to 16383, three pages at SQLite's default page size. The header stays
       // intact, so looking at the start of the file is not enough to notice this damage.
       Overwrite(folder / "prefs.sqlite", 4096, std::string(3 * 4096, '\x5a'));
     }},
    {"truncated",
     [](const std::filesystem::path& folder) {
       WriteRealStore(folder);
       std::string contents = Bytes(folder / "prefs.sqlite");
       // The header survives but describes more pages than the file still has.
       ASSERT_TRUE(AtomicFile::WriteAtomic(folder / "prefs.sqlite",
                                           contents.substr(0, contents.size() / 2)));
     }},
    {"another program's database",
     [](const std::filesystem::path& folder) {
       // This file is valid SQLite and even has a table named prefs, but with other columns, so
       // only a look at the table's layout tells that it is not the store's own.
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
       ASSERT_EQ(
           sqlite3_exec(
               db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'01')",
               nullptr, nullptr, nullptr),
           SQLITE_OK);
       sqlite3_close(db);
     }},
};

class KeyValueStoreDamageTest : public KeyValueStoreTest,
                                public ::testing::WithParamInterface<Damage> {};

TEST_P(KeyValueStoreDamageTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  GetParam().make(folder.Path());
  // Read before the store opens and moves the file, to compare with the copy set aside.
  std::string damaged = Bytes(StoreFile());
  // Bytes gives "" on failure, and an empty file counts as a new store rather than as damage.
  ASSERT_FALSE(damaged.empty());

  LogCapture log;
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    // key1 comes from the real stores that were damaged, and a from the other program's table;
    // neither may leak into the new store.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->SetInt("fresh", 1));
  }

  std::vector<std::string> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.sqlite\.corrupt-\d{10,})")))
      << aside[0];
  // EXPECT_TRUE on a comparison keeps a failure from printing the whole file.
  EXPECT_TRUE(Bytes(folder.Path() / aside[0]) == damaged) << "the damaged file is kept unchanged";
  EXPECT_TRUE(log.Contains(aside[0])) << "the warning names where the old file went";

  // The new store is a sound one: it reopens without being set aside again.
  auto store = Open();
  EXPECT_EQ(store->GetInt("fresh"), 1);
  // Still one file: opening the new store a second time set nothing aside.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, KeyValueStoreDamageTest, ::testing::ValuesIn(kDamages),
                         TestSupport::ByName());

TEST_F(KeyValueStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
  for (const char* junk : {"first junk, long enough to be no database at all",
                           "second junk, long enough to be no database at all"}) {
    ASSERT_TRUE(AtomicFile::WriteAtomic(StoreFile(), junk));
    // Destroyed at the end of each pass, so the next junk replaces the file of a closed store.
    KeyValueStore store(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
  }
  std::vector<std::string> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // Two names could still hold the same bytes; two distinct contents prove that the second damaged
  // file did not overwrite the first.
  std::set<std::string> contents;
  for (const std::string& name : aside) contents.insert(Bytes(folder.Path() / name));
  EXPECT_EQ(contents.size(), 2u);
}

TEST_F(KeyValueStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
  // SQLite takes a file of zero bytes for a new database, so there is nothing to set aside.
  ASSERT_TRUE(AtomicFile::WriteAtomic(StoreFile(), ""));
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("k", 2));
  EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
