/*
 * Checks whole-file writes and reads on real files in a temporary folder. A write either replaces
 * its target completely or fails, leaves the target as it was and gives a reason. The folder's
 * listing is compared as a whole, so a leftover temporary file shows up as an extra name. The
 * write counters belong to the process rather than to a test, so tests take a reading first and
 * compare against it. Further cases put pipes, sockets and folders at the target, clean up after
 * ended processes and let threads race on one file.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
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
  // Directory iteration has no fixed order; a set lets tests compare the listing with an exact
  // expectation.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // GoogleTest builds a new fixture object for each test, so files of one test are not seen by the
  // next.
  TempFolder folder;
};

TEST_F(AtomicFileTest, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
  std::filesystem::path file = folder.Path() / "user.dat";
  // Each text is written over the one before, so the file grows, shrinks to nothing and grows
  // again. The explicit length 8 keeps the bytes after the NUL, where a plain literal would end at
  // "bin".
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
  // Taken before the failing write, which must not be counted.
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
  // Read after the file inside was written, since that write succeeds and counts.
  std::uint64_t before = AtomicFile::WriteCount();

  std::string error;
  EXPECT_FALSE(AtomicFile::WriteAtomic(target, "data", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(AtomicFile::ReadAll(inside), "kept");
  EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
  EXPECT_EQ(AtomicFile::WriteCount(), before);
}

// Nodes that are not regular files, made where a file is about to be written.
struct OddNode {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  // Words that the error message must contain for this kind of node.
  const char* kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const OddNode& node, std::ostream* out) { *out << node.name; }

// bind creates the node in the file system, and the node stays there after the descriptor is
// closed. The function returns void because the ASSERT macros leave it with a plain return.
void MakeSocket(const std::filesystem::path& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a small fixed array. The strict comparison leaves room for the terminating NUL
  // that strcpy adds.
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

class OddTargetTest : public AtomicFileTest, public ::testing::WithParamInterface<OddNode> {};

// Renaming over a device node, pipe or socket would replace the node itself (a tape
// recorded to /dev/full as root replaced the device).
TEST_P(OddTargetTest, IsNeitherReplacedNorReadAndTheErrorSaysWhatItIs) {
  std::filesystem::path target = folder.Path() / "node";
  GetParam().make(target);
  // symlink_status describes the node itself without following a link, so the comparison after the
  // write shows whether the node is still of the same type.
  const auto type = std::filesystem::symlink_status(target).type();
  std::uint64_t before = AtomicFile::WriteCount();
  std::string error;
  EXPECT_FALSE(AtomicFile::WriteAtomic(target, "data", &error));
  EXPECT_NE(error.find(GetParam().kind), std::string::npos) << error;
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::symlink_status(target).type(), type) << "the node was replaced";
  EXPECT_EQ(Names(), std::set<std::string>{"node"});
  EXPECT_EQ(AtomicFile::WriteCount(), before);
  // Reading does not block on a pipe either.
  EXPECT_FALSE(AtomicFile::ReadAll(target, &error));
  EXPECT_NE(error.find(GetParam().kind), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, OddTargetTest,
    ::testing::Values(
        OddNode{"NamedPipe", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                "a named pipe"},
        OddNode{"Socket", MakeSocket, "a socket"},
        OddNode{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "a folder"}),
    [](const ::testing::TestParamInfo<OddNode>& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, ReadAllSaysWhyAFileCannotBeRead) {
  std::string error;
  EXPECT_FALSE(AtomicFile::ReadAll(folder.Path() / "absent", &error));
  EXPECT_EQ(error, "no such file or directory");
  // Root ignores permission bits, so the second half could not fail as expected. The missing file
  // has been checked by then.
  if (geteuid() == 0) GTEST_SKIP() << "running as root, which may read a file of mode 0000";
  std::filesystem::path locked = folder.Path() / "locked";
  ASSERT_TRUE(AtomicFile::WriteAtomic(locked, "secret"));
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  EXPECT_FALSE(AtomicFile::ReadAll(locked, &error));
  EXPECT_EQ(error, "permission denied");
}

TEST_F(AtomicFileTest, OnlyTemporaryFilesOfEndedWritersAreRemoved) {
  // A child that exits at once and has been waited for supplies the id of a process that has
  // ended.
  pid_t child = fork();
  // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited from
  // the test process.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, an ended child remains as a zombie and still holds its process id.
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  struct Name {
    std::string name;
    bool removed;
  };
  // A removable name is a dot, the file name, ".tmp-", the id of an ended process, a dash and
  // digits. Only the first row meets all of this; the others have a living process, no digits, a
  // trailing letter, another file name or no pattern at all.
  const Name names[] = {
      {".user.dat.tmp-" + dead + "-0", true},
      {".user.dat.tmp-" + std::to_string(getpid()) + "-5", false},  // a writer of this process
      {".user.dat.tmp-1-5", false},                                 // init never ends
      {".user.dat.tmp-" + dead + "-", false},
      {".user.dat.tmp-" + dead + "-5x", false},
      {".other.tmp-" + dead + "-0", false},
      {"user.dat", false},
  };
  for (const Name& n : names) ASSERT_TRUE(AtomicFile::WriteAtomic(folder.Path() / n.name, "x"));
  // A folder of the pattern is not ours either.
  std::filesystem::create_directory(folder.Path() / (".user.dat.tmp-" + dead + "-9"));
  // The result is the number of files removed: just the first row, although the folder ending in
  // "-9" matches by name too.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.Path(), "user.dat"), 1);
  for (const Name& n : names) EXPECT_EQ(!std::filesystem::exists(folder.Path() / n.name), n.removed) << n.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / (".user.dat.tmp-" + dead + "-9")));
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder.Path() / "missing", "user.dat"), 0);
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
  // The count goes by file name alone, so user.dat in two different folders adds 2. The failed
  // fourth write adds to neither this nor the total.
  EXPECT_EQ(AtomicFile::WriteCount("user.dat") - user, 2u);
  EXPECT_EQ(AtomicFile::WriteCount("other.json") - other, 1u);
}

// Writers racing on one file each publish a whole file; none sees another's half.
TEST_F(AtomicFileTest, ConcurrentWritersNeverMixTheirContents) {
  std::filesystem::path file = folder.Path() / "user.dat";
  std::vector<std::string> versions;
  // Eight versions of 256 KiB, each made of a single letter from a to h, so a mixture of two
  // writers equals none of them.
  for (char c = 'a'; c < 'a' + 8; ++c) versions.push_back(std::string(256 * 1024, c));
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (const std::string& version : versions) {
    // file and failures are captured by reference and must outlive the threads, which the join
    // below ensures. failures is atomic because several threads may raise it at once.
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
  // Which writer finishes last is open; the file only has to equal one version exactly.
  EXPECT_NE(std::find(versions.begin(), versions.end(), *result), versions.end());
  EXPECT_EQ(Names(), std::set<std::string>{"user.dat"});
}

TEST_F(AtomicFileTest, ReadAllGivesNothingForMissingFilesAndFolders) {
  EXPECT_FALSE(AtomicFile::ReadAll(folder.Path() / "absent"));
  EXPECT_FALSE(AtomicFile::ReadAll(folder.Path()));
  ASSERT_TRUE(AtomicFile::WriteAtomic(folder.Path() / "empty", ""));
  // An empty file gives an empty string, which differs from the empty optional of a failed read.
  EXPECT_EQ(AtomicFile::ReadAll(folder.Path() / "empty"), std::string());
}

TEST_F(AtomicFileTest, PathWithoutFileNameIsRejected) {
  std::string error;
  // Appending "" leaves a path that ends in a separator and so has no file name.
  EXPECT_FALSE(AtomicFile::WriteAtomic(folder.Path() / "", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Names().empty());
}

}  // namespace
