// Pictures of each guide step for looking at, made through the real window loop; run
// by hand under Xvfb:
//   SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x768x24" build/test_tutorial_look
//       --gtest_also_run_disabled_tests
// Each also checks that its step is on screen, ringed on its control.
#include <cstdlib>

#include "engine/platform/Host.h"
#include "creatures/MascotController.h"
#include "engine/ui/Button.h"
#include "screens/UIPanel_Main.h"
#include "support/ParamNames.h"
#include "tutorial/GuidFixture.h"

using GameCode::GuidType;

namespace TutorialTests {
namespace {

// Each table row names a guide flag, the step it brings up and the moment that step waits for. For
// both window sizes the test discards the running game and its data folder, writes a save with
// just that flag set, launches into the level or the menu, and hands over to the window loop. The
// loop's per-frame callback stages the moment, so the step should be up when the loop ends and its
// type is checked.
enum class Moment { AtOnce, Driven, HpLost, InTheAir, NearMascot, Menu, Garage, GarageSheet };

// `name` goes through CaseName into both the test name and the picture's file name, so it must be
// unique. Flag and type may repeat, as in the two garage rows, which differ in `moment`.
struct Look {
  const char* name;
  const char* flag;
  GuidType type;
  Moment moment;
};

class GuidLook : public GuidTest, public ::testing::WithParamInterface<Look> {};

TEST_P(GuidLook, DISABLED_Picture) {
  const Look& look = GetParam();
  const char* dir = std::getenv("SHOT_DIR");
  ASSERT_NE(dir, nullptr) << "set SHOT_DIR";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    // The second size runs in the same process, where a step may still be slowing time, so the
    // scale is put back to 1. The folder is removed after the stop, not under a running game.
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
    Engine::Time::SetTimeScale(1);
    std::filesystem::remove_all(dataDir());
    if (look.moment == Moment::Menu || look.moment == Moment::Garage || look.moment == Moment::GarageSheet) {
      // Position 1 is just after the opening brace: {"IsShow... becomes {"GoldCount": 1000,
      // "IsShow... and the trailing comma relies on a key following.
      WriteFile("data/user.dat", SaveWith({look.flag}).insert(1, R"("GoldCount": 1000, )"));
      GameCode::Init::SetEnterOverride({});
      Launch();
    } else {
      StartFirstLevel(SaveWith({look.flag}));
    }
    Engine::HostOptions options;
    options.width = w;
    options.height = h;
    options.frames = 150;
    options.screenshot = std::string(dir) + "/guide_" + TestSupport::CaseName(look.name) + "_" + std::to_string(h) + ".png";
    options.afterFrame = [&](int frame) {
      // Fifty frames after the garage opened at frame 60, this taps the ringed part, leaving forty
      // frames before the picture's run ends.
      if (frame == 110 && look.moment == Moment::GarageSheet && Showing()) {
        Engine::Input::QueuePointerDown(0, *Showing()->TapPoint());
        Engine::Input::QueuePointerUp(0, *Showing()->TapPoint());
      }
      if (frame != 60) return true;
      switch (look.moment) {
        // The brake step waits for more than ten units of travel, so eleven is enough.
        case Moment::Driven: PutCarAt(CarX() + 11, 1.2f); break;
        case Moment::HpLost: LoseHp(); break;
        case Moment::InTheAir: Launched(12); break;
        case Moment::Garage:
        case Moment::GarageSheet:
          GameCore::Game::UIManager()->GetPanel<GameCode::UIPanel_Main>()->Btn_Car()->Press();
          break;
        case Moment::NearMascot: PutCarAt(Level()->LevelAllMascotController().front()->transform()->position().x - 6, 1.6f); break;
        default: break;
      }
      return true;
    };
    Engine::Host::RunWindow(options);
    ASSERT_NE(Showing(), nullptr) << w << "x" << h;
    EXPECT_EQ(Showing()->GuidType(), look.type);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, GuidLook,
                         ::testing::Values(Look{"accelerator", "IsShowAcceleratorGuid", GuidType::Accelerator, Moment::AtOnce},
                                           Look{"brake", "IsShowBrakeGuid", GuidType::Brake, Moment::Driven},
                                           Look{"hp", "IsShowHpGuid", GuidType::HPDeduction, Moment::HpLost},
                                           Look{"mascot", "IsShowMascotGuid", GuidType::Mascot, Moment::NearMascot},
                                           Look{"flip forward", "IsShowFlipForwardGuid", GuidType::FlipForward, Moment::InTheAir},
                                           Look{"flip back", "IsShowFlipBackGuid", GuidType::FlipBack, Moment::InTheAir},
                                           Look{"main menu", "IsShowMainMenuGuid", GuidType::MainMenu, Moment::Menu},
                                           Look{"garage engine part", "IsShowUpGradeGuid", GuidType::Upgrade, Moment::Garage},
                                           Look{"garage upgrade button", "IsShowUpGradeGuid", GuidType::Upgrade, Moment::GarageSheet}),
                         [](const ::testing::TestParamInfo<Look>& info) { return TestSupport::CaseName(info.param.name); });

}  // namespace
}  // namespace TutorialTests
