// A new player's first session through the real window loop, pictured at every screen it
// meets: the first launch into Level_01 with its guide steps, Level_02 and Level_03 by the
// bot, the success screens left by their keys, ads closed by Escape, the menu and its
// walk-through, the garage with its upgrade step and sheet, then the endless maps' cards
// (still locked this early). Run by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x768x24" build/test_screens_results
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Look*'
// Every key goes through the input layer as a keyboard's does; a guide step's highlight
// is tapped as a finger taps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <set>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TrackRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Button.h"
#include "engine/platform/Host.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/HouseAdOverlay.h"
#include "engine/sdk/LocalMaxSdk.h"
#include "level/LevelManager.h"
#include "game/Game.h"
#include "level/LevelController.h"
#include "screens/EndlessLevelItem.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Battle.h"
#include "screens/UIPanel_EnelessSettle.h"
#include "screens/UIPanel_GameFail.h"
#include "screens/UIPanel_GameSucceeded.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UPanel_SelectLv.h"
#include "support/GameHarness.h"
#include "tutorial/BaseGuid.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"

namespace {

using namespace GameCode;

class WalkthroughLook : public TestSupport::GameTest {
 protected:
  static GameCore::GameUIManager* ui() { return GameCore::Game::UIManager(); }
  // The screens open now, by name, top ones last.
  static std::string Screens() {
    GameCore::GameUIManager* m = ui();
    if (!m) return "boot";
    std::string out;
    auto add = [&](bool open, const char* name) {
      if (open) out += (out.empty() ? "" : "+") + std::string(name);
    };
    add(m->IsActionPanel<UIPanel_Main>(), "menu");
    add(m->IsActionPanel<UIPanel_Adventure>(), "adventure");
    add(m->IsActionPanel<UPanel_SelectLv>(), "levels");
    add(m->IsActionPanel<UIPanel_SelectCar>(), "garage");
    add(m->IsActionPanel<UIPanel_Battle>(), "hud");
    add(m->IsActionPanel<UIPanel_GameSucceeded>(), "success");
    add(m->IsActionPanel<UIPanel_GameFail>(), "fail");
    add(m->IsActionPanel<UIPanel_EnelessSettle>(), "endless-result");
    add(m->IsActionPanel<GameCore::UIMsg>(), "toast");
    if (GameCore::Game::GuidanceManager())
      if (const BaseGuid* guid = GameCore::Game::GuidanceManager()->CurrentGuid())
        out += "+guide" + std::to_string(static_cast<int>(guid->GuidType()));
    return out.empty() ? "none" : out;
  }
};

// A finger's tap on a button's centre.
void Tap(const Engine::Component* target) {
  if (!target) return;
  const Engine::Vector2 at =
      Engine::RectTransformUtility::WorldToScreenPoint(dynamic_cast<const Engine::RectTransform*>(target->transform()));
  Engine::Input::QueuePointerDown(0, at);
  Engine::Input::QueuePointerUp(0, at);
}

TEST_F(WalkthroughLook, DISABLED_LookAtANewPlayersFirstSession) {
  const char* dir = std::getenv("SHOT_DIR");
  ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    std::filesystem::remove_all(dataDir());
    Launch();
    Engine::HostOptions host;
    host.width = w;
    host.height = h;
    host.frames = 40000;
    host.fixedFrameSeconds = 1.0f / 60.0f;
    std::unique_ptr<TrackRun> run;
    int runFrame = 0, shots = 0, stable = 0, wait = 0;
    bool garageSeen = false, sheetSeen = false, sheetClosed = false, endless = false, done = false;
    std::set<int> won;
    std::string last;
    std::vector<std::string> seen;
    std::deque<Engine::KeyCode> keys;
    std::optional<Engine::KeyCode> held;
    auto shoot = [&](const std::string& what) {
      char name[256];
      std::snprintf(name, sizeof name, "%s/walk_%d_%02d_%s.png", dir, h, ++shots, what.c_str());
      std::string error;
      if (Engine::Renderer* r = Engine::Host::renderer()) {
        EXPECT_TRUE(r->SaveScreenshot(name, &error)) << error;
      }
    };
    host.afterFrame = [&](int frame) {
      // One key at a time: down for two frames, then up, then a pause.
      if (wait > 0) --wait;
      if (held && wait == 8) {
        Engine::Input::QueueKey(*held, false);
        held.reset();
      }
      if (!held && wait == 0 && !keys.empty()) {
        held = keys.front();
        keys.pop_front();
        Engine::Input::QueueKey(*held, true);
        wait = 10;
      }
      const Engine::LocalMaxSdk* sdk = Engine::LocalMaxSdk::Local();
      const Engine::HouseAdOverlay* ad = sdk ? sdk->showing() : nullptr;
      const std::string now = Screens() + (ad ? "+ad" : "");
      if (frame % 600 == 0) {
        std::printf("frame %d: %s%s\n", frame, now.c_str(), run ? " (driving)" : "");
        std::fflush(stdout);
      }
      if (now != last) {
        seen.push_back(now);
        last = now;
        stable = 0;
      } else {
        ++stable;
      }
      LevelController* level = LevelController::Instance();
      const bool battle = ui() && ui()->IsActionPanel<UIPanel_Battle>() && level && level->PlayerCar();
      if (battle && !run && !ad) {
        TrackRun::Options options;
        options.bot = true;
        run = std::make_unique<TrackRun>();
        std::string error;
        EXPECT_TRUE(run->Begin(options, &error)) << error;
        runFrame = 0;
      }
      if (run) {
        if (runFrame > 0) run->AfterFrame(runFrame);
        if (runFrame == 150) shoot("drive_" + now);
        if (run->LevelOver()) {
          // The pedals are let go, as a player lifts a finger at the result screen.
          Engine::Input::QueueKey(Engine::KeyCode::D, false);
          Engine::Input::QueueKey(Engine::KeyCode::A, false);
          run.reset();
        } else {
          run->BeforeFrame(++runFrame);
          return frame < host.frames;
        }
      }
      if (stable % 120 == 50 && stable < 800) shoot(now);
      // A guide step waits for its highlight to be tapped.
      if (stable == 45 && GameCore::Game::GuidanceManager())
        if (const BaseGuid* guid = GameCore::Game::GuidanceManager()->CurrentGuid())
          if (auto at = guid->TapPoint()) {
            Engine::Input::QueuePointerDown(0, *at);
            Engine::Input::QueuePointerUp(0, *at);
            stable = 0;
            return true;
          }
      if (stable < 60 || stable % 120 != 60 || held || !keys.empty()) return frame < host.frames && !done;
      using K = Engine::KeyCode;
      auto* success = ui()->IsActionPanel<UIPanel_GameSucceeded>() ? ui()->GetPanel<UIPanel_GameSucceeded>() : nullptr;
      if (ad) {
        if (ad->canClose()) keys.push_back(K::Escape);
      } else if (success) {
        if (!success->IsAnimationProgress()) {
          won.insert(GameCore::Game::LevelManager()->CurLoadLevel());
          keys.push_back(won.size() < 3 ? K::Return : K::Escape);
        }
      } else if (now.find("endless-result") != std::string::npos) {
        if (!ui()->GetPanel<UIPanel_EnelessSettle>()->IsAnimationProgress()) {
          keys.push_back(K::Return);
          done = true;
        }
      } else if (now.find("fail") != std::string::npos) {
        keys.push_back(K::Return);
      } else if (now.find("garage") != std::string::npos) {
        if (won.size() >= 3 && !sheetSeen) {
          // The engine's sheet, then back out of it.
          keys.push_back(K::E);
          sheetSeen = true;
        } else if (won.size() >= 3 && !garageSeen && !sheetClosed) {
          keys.push_back(K::Escape);
          sheetClosed = true;
        } else if (won.size() >= 3 && !garageSeen) {
          keys.push_back(K::Escape);
          garageSeen = true;
        } else {
          keys.push_back(K::Return);
        }
      } else if (now.find("levels") != std::string::npos) {
        // The endless maps' list: the first map's card.
        EndlessLevelItem* first = nullptr;
        for (const auto& object : Engine::Runtime::Get().objects())
          if (object && object->IsLive() && object->activeInHierarchy())
            if (auto* item = object->GetComponent<EndlessLevelItem>(); item && !first) first = item;
        if (endless && first && first->isUnlock) {
          Tap(first->Button());
        } else if (endless) {
          // A player this far meets the maps still locked ("Complete Level 5 to unlock"):
          // the session ends here; the endless looks have their own pictures.
          done = true;
        } else {
          keys.push_back(K::Escape);
        }
      } else if (now.find("adventure") != std::string::npos) {
        // The hub: back to the menu, or on to the endless maps' card.
        if (endless)
          Tap(ui()->GetPanel<UIPanel_Adventure>()->Btn_Adventure.get());
        else
          keys.push_back(K::Escape);
      } else if (now.find("menu") != std::string::npos && now.find("guide") == std::string::npos) {
        if (won.size() < 3) {
          keys.push_back(K::Return);
        } else if (!garageSeen) {
          keys.insert(keys.end(), {K::UpArrow, K::LeftArrow, K::Return});
        } else if (!endless) {
          // On to the endless maps, tapped as a finger taps.
          endless = true;
          Tap(ui()->GetPanel<UIPanel_Main>()->Btn_Zhangjie());
        }
      }
      return frame < host.frames && !done;
    };
    Engine::Host::RunWindow(host);
    std::string path;
    for (const std::string& s : seen) path += s + " > ";
    std::printf("%dx%d: %s\n", w, h, path.c_str());
    EXPECT_GE(won.size(), 3u);
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
  }
}

}  // namespace
