// Endless maps played headless through the game's own start: the road keeps three
// pieces around the car and lays them both ways, the HUD counts the distance, and the
// run ends on HP with the endless result, which keeps the best distance.
#include <set>
#include <string>

#include "app/TrackBot.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "level/EndlessMapController.h"
#include "level/Ground.h"
#include "level/GroundController.h"
#include "level/SkyBoxController.h"
#include "level/LevelTest.h"
#include "support/ParamNames.h"

namespace {

using namespace GameCode;

class EndlessTest : public TestSupport::LevelTest {
 protected:
  // Boots the game into endless map `id` (0 is the first) and runs until the battle is on.
  void PlayEndless(int id) {
    SkipFirstRun();
    GameCode::Init::SetEnterOverride([id] { GameCore::Game::StartEndLessLevel(id); });
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle() && Map(); }, 600)) << "the map never started";
    Frames(30);
  }
  static EndlessMapController* Map() {
    static Engine::Ref<EndlessMapController> found;
    if (found && found->gameObject()->IsLive()) return found.get();
    found = nullptr;
    for (const auto& object : Engine::Runtime::Get().objects())
      if (object && object->IsLive())
        if (auto* map = object->GetComponent<EndlessMapController>()) found = map;
    return found.get();
  }
  // The live pieces' ids, left to right.
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& ground : Map()->actionMapList()) ids.push_back(ground ? ground->id : -999);
    return ids;
  }
  // The pieces under "Maps" once the frame's removals are done.
  static int PiecesInScene() { return Map()->gameObject()->FindChild("Maps")->transform()->childCount(); }
  static UIPanel_Battle* Hud() { return UI().GetPanel<UIPanel_Battle>(); }
  // One frame of the bot's pedals.
  static void BotFrame(TrackBot& bot, PedalFrame& held) {
    const PedalFrame p = bot.Decide(*Car(), false);
    if (p.accelerator != held.accelerator) Engine::Input::QueueKey(Engine::KeyCode::D, p.accelerator);
    if (p.brake != held.brake) Engine::Input::QueueKey(Engine::KeyCode::A, p.brake);
    held = p;
    Frames(1);
  }
};

TEST_F(EndlessTest, ThreePiecesAroundTheCarAreReplacedAheadAndBehindOneStepAFrame) {
  ASSERT_NO_FATAL_FAILURE(PlayEndless(0));
  const int width = Map()->mapPrefabWidth;
  ASSERT_EQ(width, 80);
  EXPECT_EQ(Ids(), (std::vector<int>{-1, 0, 1}));
  EXPECT_EQ(PiecesInScene(), 3);
  for (const auto& g : Map()->actionMapList()) EXPECT_EQ(g->gameObject()->name(), std::to_string(g->id));
  EXPECT_FLOAT_EQ(Map()->actionMapList().front()->transform()->position().x, -80);

  // Over the seam at 80: piece -1 goes, piece 2 comes at 160.
  PutCarAt(81, 3);
  Frames(1);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(Map()->actionMapList().back()->transform()->position().x, 160);
  EXPECT_EQ(Map()->minX(), 80);
  EXPECT_EQ(Map()->maxX(), 160);
  EXPECT_EQ(PiecesInScene(), 3);

  // Back over it: piece 2 goes, piece -1 is laid again.
  PutCarAt(79, 3);
  Frames(1);
  EXPECT_EQ(Ids(), (std::vector<int>{-1, 0, 1}));
  EXPECT_EQ(Map()->minX(), 0);
  EXPECT_EQ(PiecesInScene(), 3);

  // A jump of several pieces is caught up a piece a frame.
  PutCarAt(5 * width + 10, 12);
  Frames(1);
  EXPECT_EQ(Map()->curMapIndex(), 1);
  Frames(4);
  EXPECT_EQ(Ids(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(PiecesInScene(), 3);
  EXPECT_EQ(Map()->PiecesCreated(), 3 + 2 + 5);
}

TEST_F(EndlessTest, EveryTemplateOfTheSetComesUpTheLastOneToo) {
  ASSERT_NO_FATAL_FAILURE(PlayEndless(0));
  const int templates = static_cast<int>(Map()->Templates().size());
  ASSERT_GE(templates, 5);
  std::set<int> seen;
  for (int k = 1; k <= 60; ++k) {
    PutCarAt(static_cast<float>(k * Map()->mapPrefabWidth) + 5, 12);
    Frames(1);
    for (int t : Map()->LiveTemplateIndexes()) seen.insert(t);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), templates) << "a template never appears";
  EXPECT_TRUE(seen.count(templates - 1));
}

class EndlessRunTest : public EndlessTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndlessRunTest, TheBotDrivesOnAsPiecesAreLaidAndTheBestDistanceIsKeptWhenHpRunsOut) {
  const int id = GetParam();
  ASSERT_NO_FATAL_FAILURE(PlayEndless(id));
  ASSERT_NE(Hud(), nullptr);
  ASSERT_NE(Hud()->EndlessDistanceText(), nullptr);
  EXPECT_TRUE(Hud()->EndlessDistanceText()->gameObject()->activeInHierarchy());
  EXPECT_EQ(Hud()->EndlessBestText()->text, "BEST 0M");
  // No mascots live on an endless map, so the HUD shows no slots for them.
  Engine::Transform* mascots = Hud()->gameObject()->FindChild("MascotParent")->transform();
  for (int i = 0; i < mascots->childCount(); ++i) EXPECT_FALSE(mascots->GetChild(i)->gameObject()->activeSelf());
  TrackBot bot;
  PedalFrame held;
  float lastX = 0;
  for (int second = 0; second < 30; ++second) {
    for (int f = 0; f < 60; ++f) BotFrame(bot, held);
    ASSERT_EQ(PiecesInScene(), 3) << "second " << second;
    ASSERT_TRUE(InBattle()) << "the run ended after " << second << " s";
    lastX = CarX();
  }
  EXPECT_GT(lastX, 2.5f * static_cast<float>(Map()->mapPrefabWidth)) << "the car got stuck";
  EXPECT_GE(Map()->PiecesCreated(), 5) << "no pieces were laid ahead";
  EXPECT_EQ(Hud()->EndlessDistanceText()->text, std::to_string(static_cast<int>(CarX())) + "M");

  // HP runs out: the slow motion, then the endless result with the distance driven.
  Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(Level()->IsFailing());
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_EnelessSettle>(); }, 400));
  // The car stands under the result screen, where the slow motion left it.
  const int driven = static_cast<int>(CarX());
  EXPECT_GT(driven, 2 * Map()->mapPrefabWidth);
  Frames(120);
  const std::string key = "EndlessLevel_" + std::to_string(id) + "_MaxDistance";
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(key, 0), driven);
  // Nor does the result screen give the mascots a row.
  Engine::GameObject* result = UI().GetPanel<UIPanel_EnelessSettle>()->gameObject();
  EXPECT_FALSE(result->FindChild("Mascots")->activeSelf());
  EXPECT_FALSE(result->FindChild("MascotLabel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Maps, EndlessRunTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Endless" + std::to_string(info.param + 1); });

TEST_F(EndlessTest, TheNextRunShowsTheBestOnTheHudAndAShorterRunLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(PlayEndless(1));
  PutCarAt(300.5f, 12);
  Frames(30);
  const int first = static_cast<int>(CarX());
  Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_EnelessSettle>(); }, 400));
  Frames(120);
  ASSERT_EQ(Engine::PlayerPrefs::GetInt("EndlessLevel_1_MaxDistance", 0), first);
  EXPECT_EQ(UI().GetPanel<UIPanel_EnelessSettle>()->BestText()->text, std::to_string(first) + "M");

  // Again, as the result screen's retry does it.
  UI().ClosePanel<UIPanel_EnelessSettle>();
  GameCore::Game::ReStartLevel();
  ASSERT_TRUE(RunUntil([&] { return Level() && Car() && InBattle() && !Level()->IsFailing(); }, 600));
  Frames(30);
  EXPECT_EQ(State().LevelMode, E_LevelMode::Endless);
  EXPECT_EQ(Hud()->EndlessBestText()->text, "BEST " + std::to_string(first) + "M");
  Harm().AutoHpDeduction(Harm().CurHp() + 1, E_GameFailType::GameFail_Hp_Zero);
  ASSERT_TRUE(RunUntil([&] { return IsOpen<UIPanel_EnelessSettle>(); }, 400));
  Frames(120);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("EndlessLevel_1_MaxDistance", 0), first) << "a shorter run lowered the best";
  EXPECT_EQ(UI().GetPanel<UIPanel_EnelessSettle>()->BestText()->text, std::to_string(first) + "M");
}

}  // namespace
