/*
 * Drives a GameUIManager built from scratch asset files and checks when it makes, shows, hides and
 * destroys panels. The test panels report their lifecycle calls to the shared Events() list, where
 * a test reads their order, and a LogCapture has to exist before the call whose lines it counts.
 * Frames() moves the time on at 60 frames to the second, so the countdown tests stop shortly
 * before or after an expiry. Two tests then ask for declared layers and error texts without a
 * manager, and the last group builds its managers from broken configurations.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PanelFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIException.h"
#include "ui/UIShow_FadeToOne.h"
#include "support/ParamNames.h"

namespace TestPanels {
namespace {

using GameCore::GameUIManager;
using GameCore::UILayer;

// Each test starts with a manager read from the default configuration and no panel open. As a
// member, log is in place before SetUp runs, so it lives through the whole test and its counts add
// up.
class PanelManagerTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    manager = MakeManager();
    ASSERT_NE(manager, nullptr);
    // Cleared last, so that a test can compare the whole list with the calls it caused itself.
    Events().clear();
  }
  // Objects under the manager, itself included.
  static int TreeSize(const Engine::Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i) n += TreeSize(*t.GetChild(i));
    return n;
  }
  // Not owned here: it is a component of the UI root copy that MakeManager instantiates.
  GameUIManager* manager = nullptr;
  TestSupport::LogCapture log;
};

TEST_F(PanelManagerTest, TheManagerFindsItsLayersAndCameraAndReadsTheConfiguration) {
  EXPECT_EQ(GameUIManager::Instance(), manager);
  ASSERT_EQ(manager->UILayerDict().size(), 5u);
  // The enum values 0 to 4 are the five layers. The template gives the Low node a scale of 0.5, so
  // the scale check below fails if the manager leaves the nodes as they were loaded.
  for (int i = 0; i < 5; ++i) {
    auto layer = static_cast<UILayer>(i);
    Engine::Transform* node = LayerNode(*manager, layer);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->gameObject()->name(), GameCore::UILayerName(layer));
    EXPECT_EQ(node->parent(), manager->transform());
    // Layer nodes are brought to unit scale before the first frame.
    EXPECT_EQ(node->localScale(), Engine::Vector3::one());
  }
  ASSERT_NE(manager->Camera(), nullptr);
  EXPECT_EQ(manager->Camera()->gameObject()->name(), "UICamera");
  // An unknown class name is skipped without a word.
  EXPECT_EQ(manager->ConfiguredPath(typeid(PanelA)), "Prefabs/UI/PanelA");
  // Asking for the path of a class without an entry gives an empty string, while opening such a
  // class throws.
  EXPECT_EQ(manager->ConfiguredPath(typeid(Unlisted)), "");
}

TEST_F(PanelManagerTest, ReadingTheConfigurationLogsBothCounts) {
  TestSupport::LogCapture lines;
  ASSERT_NE(MakeManager(), nullptr);
  // The default configuration has 7 entries and one names an unknown class, which leaves 6.
  // NoTemplate is among the 6 although its file is missing: templates are not needed until a panel
  // is made.
  EXPECT_EQ(lines.Count("allPanelData.Count7"), 1);
  EXPECT_EQ(lines.Count("uimanager开始pat完成   数量为6"), 1);
}

TEST_F(PanelManagerTest, OpeningTwiceMakesOneInstanceAndOnlyResetsTheSecondTime) {
  PanelA* first = manager->OpenPanel<PanelA>();
  ASSERT_NE(first, nullptr);
  // Open is called within OpenPanel, before the panel's first frame; Start follows only with the
  // Frames(1) below.
  EXPECT_EQ(Events(), (std::vector<std::string>{"PanelA.Awake", "PanelA.OnEnable", "PanelA.Open"}));
  EXPECT_TRUE(manager->IsActionPanel<PanelA>());
  // A repeated open with an animated mode plays nothing: no fade, no group added.
  PanelA* second = manager->OpenPanel<PanelA>(GameCore::UIShow_FadeToOne(), 0.5f);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->resets, 1);
  EXPECT_EQ(first->opens, 1);
  EXPECT_EQ(first->GetComponent<Engine::CanvasGroup>(), nullptr);
  EXPECT_EQ(Engine::Tweens::TotalPlaying(), 0);
  EXPECT_EQ(Count("PanelA.Awake"), 1);
  Frames(1);
  EXPECT_EQ(Events().back(), "PanelA.Start");
}

TEST_F(PanelManagerTest, APanelIsPlacedUnderItsConfiguredLayerAtZeroNamedAfterItsClass) {
  PanelA* a = manager->OpenPanel<PanelA>();
  PanelB* b = manager->OpenPanel<PanelB>();
  PanelC* c = manager->OpenPanel<PanelC>();
  EXPECT_EQ(a->transform()->parent(), LayerNode(*manager, UILayer::Middle));
  // The template's own root is called "PanelATemplate" and sits at (40, 30), so this name and the
  // zero position below are both set at creation.
  EXPECT_EQ(a->gameObject()->name(), "PanelA");
  EXPECT_EQ(a->transform()->localPosition(), Engine::Vector3::zero());
  // The later panel of a layer draws over the earlier one.
  EXPECT_EQ(b->transform()->GetSiblingIndex(), a->transform()->GetSiblingIndex() + 1);
  // The configuration decides the layer, not the class's own declaration (High).
  EXPECT_EQ(c->transform()->parent(), LayerNode(*manager, UILayer::Effect));
}

TEST_F(PanelManagerTest, ClosingAPanelThatIsNotOpenOnlyLogs) {
  manager->ClosePanel<PanelA>();
  EXPECT_EQ(log.Count("类型TestPanels.PanelA的ui面板未显示，不需要隐藏"), 1);
  // Closing must not create the panel just to hide it.
  EXPECT_EQ(manager->FindInstance(typeid(PanelA)), nullptr);
  EXPECT_TRUE(Events().empty());
  manager->OpenPanel<PanelA>();
  manager->ClosePanel<PanelA>();
  manager->ClosePanel<PanelA>();
  // The count runs over the whole test: one line from the close before the open and one from the
  // last close. The close between them found the panel open and logged nothing.
  EXPECT_EQ(log.Count("类型TestPanels.PanelA的ui面板未显示，不需要隐藏"), 2);
  EXPECT_EQ(Count("PanelA.Close"), 1);
  EXPECT_NE(manager->FindInstance(typeid(PanelA)), nullptr);  // hidden, not destroyed
}

TEST_F(PanelManagerTest, GetPanelMakesAHiddenInstanceThatALaterOpenShows) {
  PanelA* hidden = manager->GetPanel<PanelA>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  EXPECT_FALSE(manager->IsActionPanel<PanelA>());
  // The copy wakes up active and is then switched off, which gives the OnEnable and OnDisable
  // pair. Open is missing because nothing has been shown yet.
  EXPECT_EQ(Events(), (std::vector<std::string>{"PanelA.Awake", "PanelA.OnEnable", "PanelA.OnDisable"}));
  // Fetching again changes nothing.
  EXPECT_EQ(manager->GetPanel<PanelA>(), hidden);
  EXPECT_EQ(hidden->resets, 0);
  PanelA* opened = manager->OpenPanel<PanelA>();
  EXPECT_EQ(opened, hidden);
  EXPECT_TRUE(opened->gameObject()->activeSelf());
  EXPECT_EQ(Count("PanelA.Awake"), 1);
  // An open panel is returned by GetPanel as it is, without a reset.
  EXPECT_EQ(manager->GetPanel<PanelA>(), opened);
  // Showing a hidden instance is not a repeated open, so it does not reset the panel either.
  EXPECT_EQ(opened->resets, 0);
  EXPECT_TRUE(manager->IsActionPanel<PanelA>());
}

TEST_F(PanelManagerTest, AnAutoDestroyCountdownStopsWhileThePanelIsOpenAndStartsOverWhenClosed) {
  // A Ref turns false once its object is destroyed, so it can be tested after the expiry, when a
  // plain pointer would dangle.
  Engine::Ref<PanelA> panel = manager->OpenPanel<PanelA>();
  manager->ClosePanel<PanelA>(5.0f);
  Frames(180);  // 3 s
  EXPECT_TRUE(panel);
  manager->OpenPanel<PanelA>();
  Frames(360);  // 6 s open: longer than the delay, but the countdown is held
  EXPECT_TRUE(panel);
  ASSERT_EQ(manager->AutoHideList().size(), 1u);
  // The 3 s spent closed are forgotten: the entry reads the full 5 s again and not the 2 s that
  // were left.
  EXPECT_FLOAT_EQ(manager->AutoHideList()[0].remaining, 5.0f);
  manager->ClosePanel<PanelA>();  // a plain close: the entry above keeps counting
  // The two steps bracket the expiry with 0.1 s on each side: 294 frames are 4.9 s, and 12 more
  // make 306 frames or 5.1 s.
  Frames(294);                    // 4.9 s
  EXPECT_TRUE(panel);
  Frames(12);  // 5.1 s
  EXPECT_FALSE(panel);
  EXPECT_TRUE(manager->AutoHideList().empty());
  EXPECT_EQ(manager->FindInstance(typeid(PanelA)), nullptr);
  // Created again from its template by the next open.
  PanelA* again = manager->OpenPanel<PanelA>();
  EXPECT_NE(again, nullptr);
  // The second Awake proves a new instance; comparing pointers would not, as the address may be
  // used again.
  EXPECT_EQ(Count("PanelA.Awake"), 2);
}

TEST_F(PanelManagerTest, TwoCountdownsOfOneClassExpireInTurnAndTheSecondFindsNothing) {
  Engine::Ref<PanelA> panel = manager->OpenPanel<PanelA>();
  manager->ClosePanel<PanelA>(1.0f);
  // Each timed close adds its own entry, even when there is nothing left to hide.
  manager->ClosePanel<PanelA>(2.0f);  // not open any more: logged, but counted down too
  EXPECT_EQ(log.Count("类型TestPanels.PanelA的ui面板未显示，不需要隐藏"), 1);
  ASSERT_EQ(manager->AutoHideList().size(), 2u);
  Frames(66);  // 1.1 s
  EXPECT_FALSE(panel);
  ASSERT_EQ(manager->AutoHideList().size(), 1u);
  // The field full keeps the delay as it was given, so it tells the two entries apart while
  // remaining runs down.
  EXPECT_FLOAT_EQ(manager->AutoHideList()[0].full, 2.0f);
  // Now 126 frames or 2.1 s have passed, so the second entry runs out as well. The panel is
  // already gone by then, and OnDestroy must still have been called just once.
  Frames(60);
  EXPECT_TRUE(manager->AutoHideList().empty());
  EXPECT_EQ(Count("PanelA.OnDestroy"), 1);
}

TEST_F(PanelManagerTest, NoCountdownExpiresWhileTheTimeScaleIsZero) {
  Engine::Ref<PanelA> panel = manager->OpenPanel<PanelA>();
  manager->ClosePanel<PanelA>(1.0f);
  Engine::Time::SetTimeScale(0);
  // These 600 frames would be 10 s at normal speed, ten times the delay. Countdowns follow the
  // scaled time, so a paused game keeps its hidden panels.
  Frames(600);
  EXPECT_TRUE(panel);
  ASSERT_EQ(manager->AutoHideList().size(), 1u);
  EXPECT_FLOAT_EQ(manager->AutoHideList()[0].remaining, 1.0f);
  Engine::Time::SetTimeScale(1);
  // The full second is still to run after the pause, and 66 frames are 1.1 s.
  Frames(66);
  EXPECT_FALSE(panel);
}

TEST_F(PanelManagerTest, DebugCloseHidesEveryOpenPanelButTheDebugPanel) {
  PanelA* a = manager->OpenPanel<PanelA>();
  PanelB* b = manager->OpenPanel<PanelB>();
  UIPanel_Debug* debug = manager->OpenPanel<UIPanel_Debug>();
  // PanelC was never opened, so this only puts an entry in the countdown list. The last check uses
  // it to show that DebugClose leaves running countdowns alone.
  manager->ClosePanel<PanelC>(3.0f);
  manager->DebugClose();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FALSE(manager->IsActionPanel<PanelA>());
  EXPECT_FALSE(manager->IsActionPanel<PanelB>());
  EXPECT_TRUE(debug->gameObject()->activeSelf());
  EXPECT_TRUE(manager->IsActionPanel<UIPanel_Debug>());
  EXPECT_EQ(debug->closes, 0);
  EXPECT_EQ(manager->AutoHideList().size(), 1u);
}

TEST_F(PanelManagerTest, PanelsThatCannotBeMadeFailTheCallAndLeaveNothingBehind) {
  // Taken before the failing calls, to be compared with the tree after them.
  const int before = TreeSize(*manager->transform());
  EXPECT_THROW(manager->OpenPanel<Unlisted>(), std::out_of_range);
  EXPECT_THROW(manager->GetPanel<Unlisted>(), std::out_of_range);
  // Three ways to fail: Unlisted has no entry in the configuration, NoTemplate has a path without
  // a file, and WrongTemplate points at PanelA's template, which lacks the WrongTemplate
  // component. The first gives out_of_range, the other two runtime_error.
  EXPECT_THROW(manager->OpenPanel<NoTemplate>(), std::runtime_error);
  EXPECT_THROW(manager->OpenPanel<WrongTemplate>(), std::runtime_error);
  for (auto type : {std::type_index(typeid(Unlisted)), std::type_index(typeid(NoTemplate)),
                    std::type_index(typeid(WrongTemplate))}) {
    // A failed class must not stay registered, or a later call would take it for an existing
    // panel.
    EXPECT_EQ(manager->FindInstance(type), nullptr);
    EXPECT_FALSE(manager->IsActionPanel(type));
  }
  Frames(1);  // the wrong template's copy goes at the end of the frame
  EXPECT_EQ(TreeSize(*manager->transform()), before);
}

TEST_F(PanelManagerTest, APanelDestroyedBehindTheManagersBackIsMadeAgain) {
  PanelA* first = manager->OpenPanel<PanelA>();
  Engine::Destroy(first->gameObject());
  // Destroy takes effect at the end of the frame, so one frame has to pass before the manager can
  // notice the loss.
  Frames(1);
  EXPECT_FALSE(manager->IsActionPanel<PanelA>());
  PanelA* second = manager->OpenPanel<PanelA>();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject()->activeInHierarchy());
  EXPECT_EQ(Count("PanelA.Awake"), 2);
  // No reset means the manager took the second call for a first open and not for a repeated one.
  EXPECT_EQ(second->resets, 0);
}

using PanelLayerTest = TestSupport::EngineTest;

TEST_F(PanelLayerTest, TheDeclaredLayerIsTheFirstDeclarationOrLowWithAnError) {
  TestSupport::LogCapture log;
  // This reads the class's own declaration, High, although the default configuration places PanelC
  // on Effect. A single declaration logs nothing.
  EXPECT_EQ(GameUIManager::GetPanelLayer(typeid(PanelC)), UILayer::High);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(GameUIManager::GetPanelLayer(typeid(TwoLayers)), UILayer::High);
  EXPECT_EQ(log.Count("TestPanels.TwoLayers多层分配uiLayer特性,默认使用第一个"), 1);
  EXPECT_EQ(GameUIManager::GetPanelLayer(typeid(NoLayer)), UILayer::Low);
  EXPECT_EQ(log.Count("未给TestPanels.NoLayer添加uiLayer特性,默认分配low"), 1);
}

TEST_F(PanelLayerTest, TheErrorTypesNameThePanelClass) {
  // The exceptions are only built here, not thrown. The class name is written with a dot after the
  // namespace, as in the configuration.
  EXPECT_EQ(GameCore::UIException::UIRepetitonOpenException<PanelA>().Message(),
            "打开TestPanels.PanelA时发生错误,该类型的UI已经打开");
  EXPECT_EQ(GameCore::UIException::InexistenceUIPanelException<PanelB>().Message(),
            "UI系统中不存在TestPanels.PanelB,请检查初始时是否将其添加");
}

// The text in what also becomes the name of the test case.
struct BrokenConfig {
  const char* what;
  const char* config;
  // How many of PanelA and PanelB are still usable.
  bool panelA, panelB;
};

// Derives from PanelTest directly, because PanelManagerTest would already have built a manager
// from the good configuration.
class BrokenConfigTest : public PanelTest, public ::testing::WithParamInterface<BrokenConfig> {};

TEST_P(BrokenConfigTest, ReadingStopsAtTheBrokenEntryAndKeepsTheRest) {
  TestSupport::LogCapture log;
  GameUIManager* manager = MakeManager(GetParam().config);
  ASSERT_NE(manager, nullptr);
  bool errored = false;
  // The capture keeps lines and types side by side, so index i gives the type of line i.
  for (size_t i = 0; i < log.lines.size(); ++i) errored |= log.types[i] == Engine::LogType::Error;
  EXPECT_TRUE(errored);
  // The layers are there whatever the configuration says.
  EXPECT_EQ(manager->UILayerDict().size(), 5u);
  // A class whose entry was read has a path; one that was not reached gives an empty string.
  EXPECT_EQ(manager->ConfiguredPath(typeid(PanelA)) != "", GetParam().panelA);
  EXPECT_EQ(manager->ConfiguredPath(typeid(PanelB)) != "", GetParam().panelB);
  if (GetParam().panelA) {
    EXPECT_NE(manager->OpenPanel<PanelA>(), nullptr);
  }
  if (!GetParam().panelB) {
    EXPECT_THROW(manager->OpenPanel<PanelB>(), std::out_of_range);
  }
}

// The first three cases put PanelA before the broken entry and PanelB after it, so true and false
// together show that reading stopped there. Layer names are matched by case: "middle" is unknown.
// When PanelA is listed twice, its first entry stays usable. The last two cases offer no entry to
// read, so neither panel is known.
INSTANTIATE_TEST_SUITE_P(Configs, BrokenConfigTest,
                         ::testing::Values(BrokenConfig{"an unknown layer name", R"({"AllPanelInfo": [
          {"AssemblyName": "TestPanels.PanelA", "Path": "Prefabs/UI/PanelA", "UILayer": "Middle"},
          {"AssemblyName": "TestPanels.PanelC", "Path": "Prefabs/UI/PanelC", "UILayer": "middle"},
          {"AssemblyName": "TestPanels.PanelB", "Path": "Prefabs/UI/PanelB", "UILayer": "Middle"}]})",
                                                        true, false},
                                           BrokenConfig{"a class listed twice", R"({"AllPanelInfo": [
          {"AssemblyName": "TestPanels.PanelA", "Path": "Prefabs/UI/PanelA", "UILayer": "Middle"},
          {"AssemblyName": "TestPanels.PanelA", "Path": "Prefabs/UI/PanelB", "UILayer": "High"},
          {"AssemblyName": "TestPanels.PanelB", "Path": "Prefabs/UI/PanelB", "UILayer": "Middle"}]})",
                                                        true, false},
                                           BrokenConfig{"an entry without a path", R"({"AllPanelInfo": [
          {"AssemblyName": "TestPanels.PanelA", "Path": "Prefabs/UI/PanelA", "UILayer": "Middle"},
          {"AssemblyName": "TestPanels.PanelC", "UILayer": "Middle"},
          {"AssemblyName": "TestPanels.PanelB", "Path": "Prefabs/UI/PanelB", "UILayer": "Middle"}]})",
                                                        true, false},
                                           BrokenConfig{"no panel list", R"({"Panels": []})", false, false},
                                           BrokenConfig{"malformed JSON", R"({"AllPanelInfo": [)", false, false}),
                         TestSupport::NamedBy([](const BrokenConfig& c) { return c.what; }));

}  // namespace
}  // namespace TestPanels
