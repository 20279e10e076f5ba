/*
 * Checks how the static PlayerPrefs facade moves between memory and disk. Before Open and after
 * Close values live in memory; a successful Open switches to a store in the given folder, whose
 * values come back when that folder is opened again. This state is shared by the whole process, so
 * the fixture closes the facade before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempFolder.h"

using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Close(); }
  // Runs before the folder member is destroyed, so the store is closed by the time its files are
  // removed.
  void TearDown() override { PlayerPrefs::Close(); }

  TempFolder folder;
};

TEST_F(PlayerPrefsTest, WorksInMemoryBeforeOpen) {
  EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
  EXPECT_TRUE(PlayerPrefs::SetInt("Level_1_CurMascotCount", 3));
  EXPECT_TRUE(PlayerPrefs::SetFloat("OnLineTime", 12.5f));
  EXPECT_TRUE(PlayerPrefs::SetString("ToDay", "2024-05-01"));
  EXPECT_EQ(PlayerPrefs::GetInt("Level_1_CurMascotCount"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("OnLineTime"), 12.5f);
  EXPECT_EQ(PlayerPrefs::GetString("ToDay"), "2024-05-01");
  EXPECT_TRUE(PlayerPrefs::Save());
  // Save reports success without a folder, yet nothing may reach the disk.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(PlayerPrefsTest, OpenedStoreKeepsValuesAcrossRuns) {
  PlayerPrefs::SetInt("before-open", 1);
  ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
  // Values set in memory are not carried over into the opened store.
  EXPECT_FALSE(PlayerPrefs::HasKey("before-open"));
  PlayerPrefs::SetInt("FIRST_TIME", 1);
  PlayerPrefs::SetString("ShowCrashEffect", "yes");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();

  // After Close the facade is a fresh in-memory store again.
  EXPECT_FALSE(PlayerPrefs::HasKey("FIRST_TIME"));

  ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
  EXPECT_EQ(PlayerPrefs::GetInt("FIRST_TIME"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("ShowCrashEffect"), "yes");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  // Opens again without a Close between, to see that the deletion reached the disk.
  ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
  EXPECT_FALSE(PlayerPrefs::HasKey("FIRST_TIME"));
}

TEST_F(PlayerPrefsTest, OpenOfAMissingFolderReportsItAndStillWorks) {
  EXPECT_FALSE(PlayerPrefs::Open(folder.Path() / "missing"));
  EXPECT_TRUE(PlayerPrefs::SetInt("k", 2));
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
  // Unlike the memory store before any Open, one left by a failed Open reports that saving did not
  // work.
  EXPECT_FALSE(PlayerPrefs::Save());
}

}  // namespace
