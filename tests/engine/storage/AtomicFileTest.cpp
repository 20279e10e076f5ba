#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "tests/engine/storage/TempFolder.h"

using Engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TempFolder folder;
};

TEST_F(AtomicFileTest, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
  std::filesystem::path file = folder.Path() / "user.dat";
  const std::string contents[] = {"{\"gold\":1}\n", "{\"gold\":200,\"diamond\":3}\n", "",
                                  std::string("bin\0ary\xff", 8), std::string(1 << 20, 'z')};
  for (const std::string& text : contents) {
    std::string error;
    ASSERT_TRUE(AtomicFile::WriteAtomic(file, text, &error)) << error;
    EXPECT_EQ(AtomicFile::ReadAll(file), text);
    EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
  }
}

TEST_F(AtomicFileTest, MissingFolderFailsWithAnErrorAndWritesNothing) {
  std::filesystem::path file = folder.Path() / "missing" / "user.dat";
  std::uint64_t before = AtomicFile::WriteCount("user.dat");
  std::string error;
  EXPECT_FALSE(AtomicFile::WriteAtomic(file, "data", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
  EXPECT_EQ(AtomicFile::WriteCount("user.dat"), before);
  // No error string wanted: still fails, still no crash.
  EXPECT_FALSE(AtomicFile::WriteAtomic(file, "data"));
}

TEST_F(AtomicFileTest, TargetThatIsAFolderIsLeftAloneAndReported) {
  std::filesystem::path target = folder.Path() / "user.dat";
  std::filesystem::create_directory(target);
  std::filesystem::path inside = target / "keep";
  ASSERT_TRUE(AtomicFile::WriteAtomic(inside, "kept"));
  std::uint64_t before = AtomicFile::WriteCount();

  std::string error;
  EXPECT_FALSE(AtomicFile::WriteAtomic(target, "data", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(AtomicFile::ReadAll(inside), "kept");
  EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
  EXPECT_EQ(AtomicFile::WriteCount(), before);
}

TEST_F(AtomicFileTest, CountsSuccessfulWritesInTotalAndPerFileName) {
  std::uint64_t total = AtomicFile::WriteCount();
  std::uint64_t user = AtomicFile::WriteCount("user.dat");
  std::uint64_t other = AtomicFile::WriteCount("other.json");
  TempFolder second;
  ASSERT_TRUE(AtomicFile::WriteAtomic(folder.Path() / "user.dat", "1"));
  ASSERT_TRUE(AtomicFile::WriteAtomic(second.Path() / "user.dat", "2"));
  ASSERT_TRUE(AtomicFile::WriteAtomic(folder.Path() / "other.json", "3"));
  ASSERT_FALSE(AtomicFile::WriteAtomic(folder.Path() / "nowhere" / "user.dat", "4"));
  EXPECT_EQ(AtomicFile::WriteCount() - total, 3u);
  EXPECT_EQ(AtomicFile::WriteCount("user.dat") - user, 2u);
  EXPECT_EQ(AtomicFile::WriteCount("other.json") - other, 1u);
}

// Writers racing on one file each publish a whole file; none sees another's half.
TEST_F(AtomicFileTest, ConcurrentWritersNeverMixTheirContents) {
  std::filesystem::path file = folder.Path() / "user.dat";
  std::vector<std::string> versions;
  for (char c = 'a'; c < 'a' + 8; ++c) versions.push_back(std::string(256 * 1024, c));
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (const std::string& version : versions) {
    writers.emplace_back([&, version] {
      for (int i = 0; i < 10; ++i) {
        if (!AtomicFile::WriteAtomic(file, version)) failures++;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  std::optional<std::string> result = AtomicFile::ReadAll(file);
  ASSERT_TRUE(result);
  EXPECT_NE(std::find(versions.begin(), versions.end(), *result), versions.end());
  EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
}

TEST_F(AtomicFileTest, ReadAllGivesNothingForMissingFilesAndFolders) {
  EXPECT_FALSE(AtomicFile::ReadAll(folder.Path() / "absent"));
  EXPECT_FALSE(AtomicFile::ReadAll(folder.Path()));
  ASSERT_TRUE(AtomicFile::WriteAtomic(folder.Path() / "empty", ""));
  EXPECT_EQ(AtomicFile::ReadAll(folder.Path() / "empty"), std::string());
}

TEST_F(AtomicFileTest, PathWithoutFileNameIsRejected) {
  std::string error;
  EXPECT_FALSE(AtomicFile::WriteAtomic(folder.Path() / "", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Names().empty());
}

}  // namespace
