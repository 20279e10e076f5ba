// Where log lines go: all of them to tumbleroad.log in the data folder, and to stderr
// only warnings and errors unless --verbose asks for everything.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "support/EngineFixture.h"

namespace {

// Runs the built runner as a child process through the shell, then checks what it left in stderr
// and in the log file, both under the test's scratch folder. RunLevel does the run, and its
// callers read the log afterwards through LogPath. The size limit is tested inside this process
// instead, directly on Engine::Debug.
const std::filesystem::path kRunner = std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "app/tumbleroad-run";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public TestSupport::EngineTest {
 protected:
  // Runs the first level headless; returns what reached stderr.
  std::string RunLevel(const std::string& flags) {
    const auto err = scratch() / "stderr.txt";
    // Each call uses the same data folder, so a second run in one test finds the first run's log
    // there.
    const std::string command = kRunner.string() + " --level 1 --frames 120 --data-dir " + (scratch() / "data").string() +
                                " " + flags + " > /dev/null 2> " + err.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Read(err);
  }
  std::filesystem::path LogPath() const { return scratch() / "data/tumbleroad.log"; }
};

// A line the level start always logs as information.
constexpr const char* kInfoLine = "allPanelData.Count";

TEST_F(LogFileTest, AQuietTerminalAndAFullLogFile) {
  const std::string err = RunLevel("");
  EXPECT_EQ(err.find(kInfoLine), std::string::npos) << "information stays off the terminal";
  EXPECT_NE(Read(LogPath()).find(kInfoLine), std::string::npos) << "the log file has every line";
}

TEST_F(LogFileTest, VerboseShowsEverythingOnStderr) {
  const std::string err = RunLevel("--verbose");
  EXPECT_NE(err.find(kInfoLine), std::string::npos);
}

TEST_F(LogFileTest, ThePreviousRunsLogIsKept) {
  RunLevel("");
  // Append mode keeps the first run's own lines; the marker then shows which file they end up in.
  std::ofstream(LogPath(), std::ios::app) << "marker of the first run\n";
  RunLevel("");
  EXPECT_NE(Read(scratch() / "data/tumbleroad.log.1").find("marker of the first run"), std::string::npos);
  EXPECT_EQ(Read(LogPath()).find("marker of the first run"), std::string::npos);
}

TEST_F(LogFileTest, TheFileStopsGrowingAtItsLimit) {
  const auto file = scratch() / "small.log";
  ASSERT_TRUE(Engine::Debug::OpenLogFile(file, 200));
  // A hundred lines of 33 characters make at least 3300 bytes, far past the limit of 200.
  for (int i = 0; i < 100; ++i) Engine::Debug::Log("a line of about thirty characters");
  Engine::Debug::LogError("an error after the limit");
  Engine::Debug::CloseLogFile();
  const std::string text = Read(file);
  // The 80 bytes above the limit leave room for the closing notice.
  EXPECT_LE(text.size(), 280u);
  EXPECT_NE(text.find("the log is full"), std::string::npos) << "the file says why it ends";
  EXPECT_EQ(text.find("an error after the limit"), std::string::npos);
}

}  // namespace
