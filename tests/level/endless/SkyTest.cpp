// The level's sky: its material comes from the number at the end of the level's
// picture path, and it turns with the car, forward one way and back the other.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "level/GroundController.h"
#include "level/LevelTest.h"
#include "level/SkyBoxController.h"
#include "support/ParamNames.h"

namespace {

using GameCode::SkyBoxController;

// An empty `sky` means that the path names no sky, so one equality check covers both the numbers
// and the refusals.
struct SkyPathCase {
  std::string path;
  std::optional<int> sky;
};

class SkyIndexTest : public ::testing::TestWithParam<SkyPathCase> {};

TEST_P(SkyIndexTest, TheNumberAfterTheLastUnderscoreOfTheFileNamePicksTheSky) {
  EXPECT_EQ(SkyBoxController::SkyIndexOf(GetParam().path), GetParam().sky);
}

// Leading zeros drop out (01 gives 1). A number in a folder name does not count, so
// Sprites/Levels_2/LevelBg gives none, and 3a is refused whole rather than read as 3.
INSTANTIATE_TEST_SUITE_P(
    Paths, SkyIndexTest,
    ::testing::Values(SkyPathCase{"bg_3", 3}, SkyPathCase{"Sprites/Levels/LevelBg_01", 1},
                      SkyPathCase{"Sprites/Endless/EndlessBg_07", 7}, SkyPathCase{"Sprites/My_Levels/bg_12", 12},
                      SkyPathCase{"Sprites/Levels_2/LevelBg", std::nullopt}, SkyPathCase{"Sprites/bg_3a", std::nullopt},
                      SkyPathCase{"Sprites/bg_", std::nullopt}, SkyPathCase{"", std::nullopt}),
    TestSupport::NamedBy([](const SkyPathCase& c) { return (c.path.empty() ? "empty" : c.path) + " gives " + (c.sky ? std::to_string(*c.sky) : "none"); }));

// The sky is looked up through the main camera on every call, so the helpers follow along when a
// new level replaces the camera.
class SkyTest : public TestSupport::LevelTest {
 protected:
  // Null without a main camera or without the component; tests assert on it before they use
  // anything behind it.
  static SkyBoxController* Sky() {
    Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->GetComponent<SkyBoxController>() : nullptr;
  }
  // Needs a sky that has its material, as nothing is checked here. BadSkyTest expects a null
  // material and so never calls it.
  static float Rotation() { return Sky()->skybox()->material->GetFloat(SkyBoxController::_rotate); }
  // The turn from `before` to now, the short way round.
  static float TurnSince(float before) {
    // A turn past the end of the circle is unwrapped: from 350 to 6 the plain difference is -344,
    // which becomes 16. This holds only for turns under 180 degrees, which the one-second rolls
    // stay well within.
    float d = Rotation() - before;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
  }
  // Holds the car at a steady velocity for `frames` frames, lifted off the road.
  static void Roll(float vx, int frames) {
    // Height and velocity are set again before each frame, so gravity and the road have one frame
    // at most to change them. The x passed in is the car's current one, so it still moves along.
    for (int i = 0; i < frames; ++i) {
      PutCarAt(CarX(), 4, vx);
      Frames(1);
    }
  }
};

TEST_F(SkyTest, TheFirstLevelsCameraCarriesItsSkyWhichTurnsWithTheCarsSpeedAndDirection) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Engine::Camera* camera = Engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetComponent<GameCode::GroundController>(), nullptr);
  ASSERT_NE(Sky(), nullptr);
  ASSERT_TRUE(Sky()->IsReady());
  Engine::Material* material = Sky()->skybox()->material.get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->path(), "Materials/Skybox/Skybox_1");  // LevelBg_01
  EXPECT_GE(Rotation(), 0);
  EXPECT_LE(Rotation(), 360);

  float before = Rotation();
  // 60 frames are one second, so 8 x 1 x 2 gives about 16 degrees; the bounds of 8 and 24 allow
  // half of that either way.
  Roll(8, 60);
  const float forward = TurnSince(before);
  // About speed x seconds x 2 degrees.
  EXPECT_GT(forward, 8);
  EXPECT_LT(forward, 24);

  before = Rotation();
  Roll(-8, 60);
  EXPECT_LT(TurnSince(before), -8) << "reversing turns the sky back";

  before = Rotation();
  // Slow but not standing, so this checks a minimum speed: at 2 degrees a unit, 0.4 for one second
  // would have turned the sky by 0.8.
  Roll(0.4f, 60);
  EXPECT_FLOAT_EQ(Rotation(), before) << "a crawl leaves the sky still";
}

// A level table whose picture path names no sky: the level plays under the camera's own
// background colour, and nothing turns.
struct BadSkyCase {
  // `says` is the part of the log message that tells this cause from the other one.
  std::string name, bgImgPath, says;
};

class BadSkyTest : public SkyTest, public ::testing::WithParamInterface<BadSkyCase> {};

TEST_P(BadSkyTest, TheLevelKeepsTheSceneSkyAndSaysWhy) {
  // The level table is replaced in a scratch copy, so the source assets stay as they are. The copy
  // has to come first: without an overwrite option it would fail on a table that is already there.
  std::filesystem::copy(TUMBLEROAD_SOURCE_ASSETS, scratch() / "assets", std::filesystem::copy_options::recursive);
  WriteFile("assets/Config/Json/LevelConfig.json",
            R"({"LevelInfos": [{"LevelID": 0, "BgImgPath": ")" + GetParam().bgImgPath +
                R"(", "GameImgPath": "Sprites/Ground/Ground_01", "LevelRankingList": [24, 27, 32, 34, 39], "RankingPlayerFlag": [2, 4, 1, 5, 0], "LevelName": "Level_01", "DeductBloodEverySecond": 2, "LevelCurrentMascotCount": 0, "LevelMaxMascotCount": 3}]})");
  SkipFirstRun();
  // Must exist before Launch, or a message logged during loading would be missed.
  TestSupport::LogCapture log;
  GameCode::Init::SetEnterOverride([] { GameCore::Game::StartLevel(0); });
  Launch("", (scratch() / "assets").string());
  ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
  ASSERT_NE(Sky(), nullptr);
  EXPECT_FALSE(Sky()->IsReady());
  EXPECT_EQ(Sky()->skybox()->material.get(), nullptr) << "the camera's background shows";
  EXPECT_TRUE(log.Contains(GetParam().says));
  // At this speed a working sky turns; here driving must neither make the sky ready nor trip over
  // the missing material.
  Roll(8, 30);
  EXPECT_FALSE(Sky()->IsReady());
}

// The first path fails when the number is read, the second gives 99 and fails when the material is
// looked up.
INSTANTIATE_TEST_SUITE_P(Paths, BadSkyTest,
                         ::testing::Values(BadSkyCase{"NoNumber", "Sprites/Levels/LevelBg", "does not end in a sky number"},
                                           BadSkyCase{"NoSuchSky", "Sprites/Levels/LevelBg_99", "no sky material \"Materials/Skybox/Skybox_99\""}),
                         TestSupport::NamedBy([](const BadSkyCase& c) { return c.name; }));

TEST_F(SkyTest, EachChapterHasASkyOfItsOwn) {
  SkipFirstRun();
  std::set<std::string> skies;
  for (int chapter = 0; chapter < 7; ++chapter) {
    // The chapters are taken ten levels apart, so the ids run 0, 10, 20 up to 60.
    const int id = chapter * 10;
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartLevel(id); });
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600)) << "level " << id;
    ASSERT_NE(Sky(), nullptr) << "level " << id;
    ASSERT_TRUE(Sky()->IsReady()) << "level " << id;
    skies.insert(Sky()->skybox()->material->path());
    // Each run is taken down before the next Launch; otherwise the wait above could be met by the
    // level still standing from the last round.
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
  }
  // The set drops duplicates, so seven paths remain only if no two chapters share a sky.
  EXPECT_EQ(skies.size(), 7u);
}

TEST_F(SkyTest, EachEndlessMapHasItsOwnSky) {
  SkipFirstRun();
  std::set<std::string> skies;
  for (int id = 0; id < 3; ++id) {
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartEndLessLevel(id); });
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle(); }, 600));
    ASSERT_NE(Sky(), nullptr);
    ASSERT_TRUE(Sky()->IsReady());
    skies.insert(Sky()->skybox()->material->path());
    GameApp::Stop();
    GameCore::GameTestAccess::Clear();
  }
  // Checks which three skies are used, not which map has which.
  EXPECT_EQ(skies, (std::set<std::string>{"Materials/Skybox/Skybox_1", "Materials/Skybox/Skybox_2", "Materials/Skybox/Skybox_3"}));
}

}  // namespace
