// Pictures of the creatures in their levels for looking at, made through the real window
// loop at both window sizes; run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x768x24" build/test_creatures_looks
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Each also checks that what it pictures is on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "creatures/MascotController.h"
#include "creatures/MonsterControll.h"
#include "creatures/SkillLuoshi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Host.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "tests/level/LevelTest.h"

namespace {

using GameCode::MascotController;
using GameCode::MonsterControll;

class CreatureLook : public TestSupport::LevelTest {
 protected:
  // Boots level `level`, runs `before` headless, then the window loop for `frames` frames
  // at both sizes, calling `script` after each; `check` runs on the last frame.
  void Picture(const std::string& name, int level, int frames, const std::function<void()>& before,
               const std::function<void(int)>& script, const std::function<void()>& check) {
    const char* dir = std::getenv("SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
    // The first window of an X session gains focus, which the game takes for a return
    // to the app and answers with an app-open ad: a short first pass takes that.
    for (auto [w, h] : {std::pair{640, 360}, std::pair{1280, 720}, std::pair{1024, 768}}) {
      const bool warmUp = w == 640;
      GameApp::Stop();
      GameCore::GameTestAccess::Clear();
      std::filesystem::remove_all(dataDir());
      SkipFirstRun();
      ASSERT_NO_FATAL_FAILURE(PlayLevel(level));
      before();
      Engine::HostOptions options;
      options.width = w;
      options.height = h;
      options.frames = warmUp ? 2 : frames;
      if (!warmUp) options.screenshot = std::string(dir) + "/" + name + "_" + std::to_string(h) + ".png";
      options.afterFrame = [&](int frame) {
        if (warmUp) return true;
        script(frame);
        if (frame == frames) check();
        return true;
      };
      Engine::Host::RunWindow(options);
    }
  }
  static MascotController* Mascot(const std::string& name) {
    for (const auto& mascot : Level()->LevelAllMascotController())
      if (mascot && mascot->gameObject()->name() == name) return mascot.get();
    return nullptr;
  }
  static bool InView(Engine::Vector3 p) {
    Engine::Camera* camera = Engine::Camera::main();
    const Engine::Vector3 c = camera->transform()->position();
    return std::fabs(p.x - c.x) < camera->orthographicSize * camera->aspect() && std::fabs(p.y - c.y) < camera->orthographicSize;
  }
  static MonsterControll* Monster() {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (auto* monster = root->GetComponentInChildren<MonsterControll>()) return monster;
    return nullptr;
  }
};

TEST_F(CreatureLook, DISABLED_LookAtAStunnedMascotAndOneJustKilled) {
  Picture(
      "mascots", 0, 40,
      [] {
        // Mascot_1 is touched softly; the car then carries on into Mascot_2.
        MascotController* soft = Mascot("Mascot_1");
        PutCarAt(soft->transform()->position().x - 2.4f, soft->transform()->position().y + 0.5f, 1.5f);
        Frames(50);
      },
      [](int frame) {
        if (frame == 1) {
          MascotController* hard = Mascot("Mascot_2");
          if (hard) hard->transform()->SetPosition(Car()->transform()->position() + Engine::Vector3{6, 0.2f, 0});
          if (hard) hard->Rb()->SetPosition({hard->transform()->position().x, hard->transform()->position().y});
        }
        if (frame == 8) {
          MascotController* hard = Mascot("Mascot_2");
          if (hard) hard->Death();
        }
      },
      [] {
        MascotController* soft = Mascot("Mascot_1");
        ASSERT_NE(soft, nullptr);
        EXPECT_EQ(soft->Machine()->CurrentNodeDescribe(), "受击状态");
        EXPECT_TRUE(InView(soft->transform()->position()));
        EXPECT_EQ(Level()->LevelGatherMascotCount(), 1);
      });
}

TEST_F(CreatureLook, DISABLED_LookAtTheBossChasingWithRocksFalling) {
  Picture(
      "boss", 9, 50,
      [] {
        Accelerator(true);
        // Until the boss is close behind the car, on screen.
        RunUntil(
            [] {
              MonsterControll* monster = Monster();
              return monster && monster->IsChasing() && InView(monster->transform()->position()) &&
                     monster->transform()->position().x < CarX() - 1;
            },
            20 * 60);
        Accelerator(false);
        // Its first rock attack, whatever the stretch it has reached.
        MonsterControll* monster = Monster();
        monster->_skill_LuoshiTimer = 1000;
        monster->_startPos = monster->transform()->localPosition().x - 100;
        monster->RockCheck();
      },
      [](int) {},
      [] {
        MonsterControll* monster = Monster();
        ASSERT_NE(monster, nullptr);
        EXPECT_TRUE(monster->IsChasing());
        int rocks = 0;
        for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
          if (auto* rock = root->GetComponent<GameCode::SkillLuoshi>(); rock && InView(rock->transform()->position())) ++rocks;
        EXPECT_GT(rocks, 0) << "no rock in view";
      });
}

}  // namespace
