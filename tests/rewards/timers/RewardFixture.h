#pragma once
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/GameRewardManager.h"
#include "rewards/RewardClock.h"
#include "screens/menu/MenuFixture.h"

namespace RewardTests {

// The real game at the menu with the reward clock in the test's hand.
class RewardTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // An ordinary game unless a test says otherwise.
    Engine::Application::SetDebugBuild(false);
  }
  void TearDown() override {
    GameCode::RewardClock::Set(std::nullopt);
    Engine::Application::SetDebugBuild(wasDebugBuild_);
    MenuTest::TearDown();
  }
  // Values in the key-value store before the game starts.
  void Seed(const std::map<std::string, int>& ints, const std::map<std::string, std::string>& strings = {}) {
    std::filesystem::create_directories(dataDir());
    Engine::PlayerPrefs::Open(dataDir());
    for (const auto& [k, v] : ints) Engine::PlayerPrefs::SetInt(k, v);
    for (const auto& [k, v] : strings) Engine::PlayerPrefs::SetString(k, v);
    Engine::PlayerPrefs::Close();
  }
  // Quits and starts the game again on the same data.
  void Restart() {
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    StartAtMenu();
  }
  // Runs `seconds` of frames while the fixed clock moves with them.
  static void Play(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      GameCode::RewardClock::Advance(1.0 / 60);
      Frames(1);
    }
  }
  const bool wasDebugBuild_ = Engine::Application::isDebugBuild();
  static GameCode::GameRewardManager* rewards() { return GameCode::GameRewardManager::Existing(); }
};

}  // namespace RewardTests
