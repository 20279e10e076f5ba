/*
 * Checks how the data folder is chosen and created: from the flag, else from the environment
 * variable, else from SDL's preference path. The fixture points the variables away from the user's
 * own settings and puts them back afterwards. The table's paths are relative to a temporary folder
 * and are made absolute just before Resolve is called. Set and Get share one folder across the
 * process, so it is reset after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"
#include "support/ParamNames.h"

using Engine::DataFolder;

namespace {

// Puts an environment variable back as it was.
class EnvironmentVariable {
 public:
  explicit EnvironmentVariable(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate getenv's pointer. An unset
    // variable leaves saved_ empty, so the destructor unsets it again instead of setting it to "".
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // No value unsets the variable, while an empty string sets it to empty; the table below tests
  // both.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> saved_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's preference path lives under XDG_DATA_HOME on Linux: point it into the test folder.
    xdg.Set((root.Path() / "xdg").string());
    // A value inherited from the shell would otherwise win over the preference path.
    dataDir.Set(std::nullopt);
  }
  void TearDown() override { DataFolder::Set({}); }

  // Declared first and so destroyed last: the variables are restored before the folder they point
  // into goes away.
  TempFolder root;
  EnvironmentVariable dataDir{"TUMBLEROAD_DATA_DIR"};
  EnvironmentVariable xdg{"XDG_DATA_HOME"};
};

struct Precedence {
  const char* name;
  std::optional<std::string> flag;         // relative to the test folder
  std::optional<std::string> environment;  // relative to the test folder
  std::string expected;                    // relative to the test folder
};

class DataFolderPrecedenceTest : public DataFolderTest,
                                 public ::testing::WithParamInterface<Precedence> {};

TEST_P(DataFolderPrecedenceTest, FlagThenEnvironmentThenPreferencePath) {
  const Precedence& c = GetParam();
  // An absent value stays absent and an empty one stays empty, since joining "" to the root would
  // name the root itself. "env" becomes the env folder under the root.
  auto under = [&](const std::optional<std::string>& relative) -> std::optional<std::string> {
    if (!relative) return std::nullopt;
    return relative->empty() ? "" : (root.Path() / *relative).string();
  };
  dataDir.Set(under(c.environment));
  std::string error;
  std::filesystem::path resolved = DataFolder::Resolve(under(c.flag), &error);
  EXPECT_EQ(resolved, root.Path() / c.expected);
  EXPECT_TRUE(std::filesystem::is_directory(resolved));
  EXPECT_TRUE(error.empty()) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderPrecedenceTest,
    ::testing::Values(Precedence{"FlagOnly", "flag", std::nullopt, "flag"},
                      Precedence{"FlagBeatsEnvironment", "flag/deep/er", "env", "flag/deep/er"},
                      Precedence{"EnvironmentWithoutFlag", std::nullopt, "env", "env"},
                      Precedence{"EmptyFlagIsNoFlag", "", "env", "env"},
                      Precedence{"NeitherGivesPreferencePath", std::nullopt, std::nullopt,
                                 "xdg/TumbleRoad/TumbleRoad"},
                      Precedence{"EmptyEnvironmentIsUnset", std::nullopt, "",
                                 "xdg/TumbleRoad/TumbleRoad"}),
    TestSupport::ByName());

TEST_F(DataFolderTest, RelativeFlagBecomesAbsolute) {
  std::filesystem::path before = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back before any check can
  // fail.
  std::filesystem::current_path(root.Path());
  std::filesystem::path resolved = DataFolder::Resolve(std::string("rel/./data/"));
  std::filesystem::current_path(before);
  EXPECT_EQ(resolved, root.Path() / "rel" / "data");
  EXPECT_TRUE(std::filesystem::is_directory(resolved));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsReported) {
  ASSERT_TRUE(Engine::AtomicFile::WriteAtomic(root.Path() / "file", "x"));
  std::string error;
  // A regular file stands where the folder should be. Resolve still returns the path, so the
  // caller learns of the failure from the error alone.
  std::filesystem::path resolved = DataFolder::Resolve((root.Path() / "file").string(), &error);
  EXPECT_EQ(resolved, root.Path() / "file");
  EXPECT_NE(error.find("Cannot create the data folder"), std::string::npos) << error;
  // Cleared so that the next check cannot pass on the first message.
  error.clear();
  DataFolder::Resolve((root.Path() / "file" / "below").string(), &error);
  EXPECT_FALSE(error.empty());
}

TEST_F(DataFolderTest, SetAndGetTheFolderOfThisRun) {
  // Relies on TearDown having reset what earlier tests set.
  EXPECT_TRUE(DataFolder::Get().empty());
  DataFolder::Set(root.Path());
  EXPECT_EQ(DataFolder::Get(), root.Path());
}

}  // namespace
