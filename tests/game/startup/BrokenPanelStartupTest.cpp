// A broken first screen stops start-up as a broken table does: the headless game exits
// with code 3 and says why, instead of running on without a screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ParamNames.h"
#include "tests/game/profile/ChildProcess.h"

namespace {

// The tests run this binary as a child process, because the exit code and stderr they check belong
// to a whole process.
const std::filesystem::path kGame = std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "app/tumbleroad-run";

// One way to break the assets, with the text that must directly follow "start-up failed: " on
// stderr.
struct BrokenStart {
  const char* name;
  const char* file;  // under the assets folder; an empty text deletes it
  const char* text;
  const char* message;
};

class BrokenStartTest : public ::testing::TestWithParam<BrokenStart> {
 protected:
  // Each case breaks its own full copy of the assets, so the source tree stays intact and no case
  // sees another's damage.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("tumbleroad-broken-start-" + std::to_string(getpid()) + "-" + TestSupport::CaseName(GetParam().name));
    // The copy below does not overwrite, so files left under the same name by an earlier run would
    // make it throw.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, root_ / "assets", std::filesystem::copy_options::recursive);
    // A returning player: start-up ends by opening the main menu.
    std::ofstream(root_ / "data/user.dat") << R"({"IsShowMainGuid": false})";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
};

TEST_P(BrokenStartTest, TheGameExitsWithCode3AndTheReason) {
  ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame;
  const BrokenStart& c = GetParam();
  const std::filesystem::path file = root_ / "assets" / c.file;
  // A mistyped path would otherwise create a stray file or delete nothing, and the game would
  // start from intact assets.
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  // An empty text starts with its terminator, so it takes the remove branch; any other text
  // replaces the whole file.
  if (*c.text)
    std::ofstream(file, std::ios::binary) << c.text;
  else
    std::filesystem::remove(file);
  TestProcess::Run run = TestProcess::RunChild({kGame.string(), "--frames", "120", "--assets", (root_ / "assets").string(),
                                                "--data-dir", (root_ / "data").string()},
                                               std::chrono::seconds(30));
  ASSERT_TRUE(run.started) << run.err;
  EXPECT_FALSE(run.killed) << "the game hung";
  // WEXITSTATUS means something only after a normal exit, so a death by signal has to end the test
  // here.
  ASSERT_TRUE(WIFEXITED(run.status)) << "the game crashed (status " << run.status << ")";
  EXPECT_EQ(WEXITSTATUS(run.status), 3) << run.err;
  EXPECT_NE(run.err.find(std::string("start-up failed: ") + c.message), std::string::npos) << run.err;
  // No outcome line: the run never began.
  EXPECT_EQ(run.out, "");
}

// Malformed and missing templates must give the same message. The third case is valid JSON with an
// empty component list, so it gets past loading and fails on the missing panel. The last repeats
// LevelID 7, the number its message ends on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStartTest,
    ::testing::Values(
        BrokenStart{"malformed main menu template", "Prefabs/UI/UIPanel_Main.json", R"({"name": "UIPanel_Main", )",
                    R"(the panel template "Prefabs/UI/UIPanel_Main" of GameCode.UIPanel_Main could not be loaded)"},
        BrokenStart{"missing main menu template", "Prefabs/UI/UIPanel_Main.json", "",
                    R"(the panel template "Prefabs/UI/UIPanel_Main" of GameCode.UIPanel_Main could not be loaded)"},
        BrokenStart{"main menu template without its panel", "Prefabs/UI/UIPanel_Main.json",
                    R"({"name": "UIPanel_Main", "components": [], "children": []})",
                    R"(the panel template "Prefabs/UI/UIPanel_Main" has no GameCode.UIPanel_Main on its root)"},
        BrokenStart{"duplicate level in the tables", "Config/Json/LevelConfig.json",
                    R"({"LevelInfos": [{"LevelID": 7}, {"LevelID": 7}]})", "LevelConfig配置表中出现重复ID7,请检查"}),
    TestSupport::ByName());

}  // namespace
