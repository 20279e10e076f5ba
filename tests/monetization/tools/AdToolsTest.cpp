/*
 * Tests the small helpers around ads and analytics: range remapping, time stamps, delayed calls,
 * the loading text, the debug panel, the device category and the messages to the in-house SDK.
 * Pure functions are checked by value, partly from tables of cases, while the components sit on
 * game objects and are driven by frames and application events. The debug-build switch and the
 * registered SDK class outlive a test, so the tests that change them set them again before they
 * end.
 */
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/AndroidBridge.h"
#include "monetization/CommonTools.h"
#include "monetization/DebugManager.h"
#include "monetization/DelayProcessor.h"
#include "monetization/KyteGAManager.h"
#include "monetization/LoadingProgress.h"
#include "monetization/MonetizationTest.h"

namespace {

using GameCode::CommonTools;

// inLeft maps to outLeft and inRight to outRight; either pair may fall instead of rise.
struct RemapCase {
  const char* name;
  float in, inLeft, inRight, outLeft, outRight, expected;
};
void PrintTo(const RemapCase& c, std::ostream* os) { *os << c.name; }
class LinearRemapTest : public ::testing::TestWithParam<RemapCase> {};

TEST_P(LinearRemapTest, MapsEitherOrderOfEndsAndClamps) {
  const RemapCase& c = GetParam();
  EXPECT_FLOAT_EQ(CommonTools::LinearRemap(c.in, c.inLeft, c.inRight, c.outLeft, c.outRight), c.expected);
}

// In RisingInputFallingOutput, 2.5 is a quarter of the way from 0 to 10, and a quarter of the way
// from 8 to 4 is 7. For the falling range 10 to 0, an input of 20 has the share (20 - 10) / (0 -
// 10) = -1, which clamps to 0, and -3 has 1.3, which clamps to 1. Equal input ends would make that
// share a division by zero, so the left output is expected instead.
INSTANTIATE_TEST_SUITE_P(Cases, LinearRemapTest,
                         ::testing::Values(RemapCase{"FallingInputMidway", 5, 10, 0, 0, 1, 0.5f},
                                           RemapCase{"FallingInputPastItsLeftEnd", 20, 10, 0, 0, 1, 0},
                                           RemapCase{"RisingInputFallingOutput", 2.5f, 0, 10, 8, 4, 7},
                                           RemapCase{"BeyondTheRightEnd", -3, 10, 0, 0, 1, 1},
                                           RemapCase{"EqualInputEndsGiveTheLeftOutput", 4, 3, 3, 6, 9, 6}),
                         [](const ::testing::TestParamInfo<RemapCase>& info) { return info.param.name; });

class AdToolsTest : public TestSupport::MonetizationTest {};

TEST_F(AdToolsTest, DelayedCallsShareOneHostObjectAndWaitForGameTime) {
  int calls = 0;
  GameCode::DelayProcessor::DelayProcess(1.0f, [&] { ++calls; });
  // Adding 10 here and 1 above tells the callbacks apart: 11 at the end means that each ran once.
  GameCode::DelayProcessor::DelayProcess(2.0f, [&] { calls += 10; });
  int hosts = 0;
  for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
    if (root->name() == GameCode::DelayProcessor::kObjectName) ++hosts;
  EXPECT_EQ(hosts, 1);
  // At 60 frames a second the three checks fall at about 0.83 s, 1.17 s and 2.17 s, so each delay
  // has a check before and after it.
  Frames(50);
  EXPECT_EQ(calls, 0);
  Frames(20);
  EXPECT_EQ(calls, 1);
  Frames(60);
  EXPECT_EQ(calls, 11);
}

TEST_F(AdToolsTest, TimeStampsCountFromTheLocalEpoch) {
  std::tm day{};
  day.tm_year = 2024 - 1900;
  // Months count from 0 in std::tm, so this is 29 February, a leap day.
  day.tm_mon = 1;
  day.tm_mday = 29;
  day.tm_hour = 12;
  // 19782 days of 86400 s since 1 January 1970 plus 43200 s for noon, with no zone offset in the
  // number.
  EXPECT_EQ(CommonTools::ConvertTimeStamp(day), 1709208000);
  std::tm back = CommonTools::ConvertDateTime(1709208000);
  EXPECT_TRUE(CommonTools::IsSameDay(back, day));
  EXPECT_EQ(back.tm_hour, 12);
  EXPECT_EQ(CommonTools::DefaultTimeStamp(), 0);
  // Same year and same day number, so comparing those two alone would wrongly call it the same
  // day.
  std::tm nextMonth = day;
  nextMonth.tm_mon = 2;
  EXPECT_FALSE(CommonTools::IsSameDay(nextMonth, day));
}

TEST_F(AdToolsTest, TheLoadingTextMirrorsTheBar) {
  // Format takes a share from 0 to 1, not a percentage.
  EXPECT_EQ(GameCode::LoadingProgress::Format(0), "LOADING...0%");
  EXPECT_EQ(GameCode::LoadingProgress::Format(0.374f), "LOADING...37%");
  EXPECT_EQ(GameCode::LoadingProgress::Format(1), "LOADING...100%");
}

// The debug panel: four banner stamps keep the last three intervals; its toggle exists
// only in development builds, and F12 opens it only there.
TEST_F(AdToolsTest, DebugPanelKeepsThreeBannerIntervalsAndOpensOnlyInDevelopmentBuilds) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "development build" : "release build");
    Engine::Runtime::Reset();
    // The kind of build is set before DebugManager is added and gets its first frame, by the end
    // of which the toggle must be shown or hidden.
    Engine::Application::SetDebugBuild(debug);
    Engine::GameObject* root = Engine::GameObject::Create("DebugCanvas");
    Engine::GameObject* panel = Engine::GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform(), false);
    // Starts closed, so an active panel further down can be put down to the key.
    panel->SetActive(false);
    Engine::GameObject* toggle = Engine::GameObject::Create("Btn_Debug");
    toggle->transform()->SetParent(root->transform(), false);
    auto* manager = root->AddComponent<GameCode::DebugManager>();
    manager->debugPanel = panel;
    manager->button = toggle;
    Frames(1);
    EXPECT_EQ(toggle->activeSelf(), debug);
    // The key is down for one frame and then released, so it is not left held.
    Engine::Input::QueueKey(Engine::KeyCode::F12, true);
    Frames(1);
    Engine::Input::QueueKey(Engine::KeyCode::F12, false);
    Frames(1);
    EXPECT_EQ(panel->activeSelf(), debug);

    for (float interval : {1.0f, 2.0f, 3.0f, 4.0f}) {
      // The interval is written by hand and no frame runs before it is stored, which keeps the
      // queued values exact.
      manager->bannertime = interval;
      manager->setBannerTime();
    }
    EXPECT_EQ(manager->timeQueue, (std::deque<float>{2, 3, 4}));
    // Oldest first, with one decimal and two underscores after each value, the last one included.
    EXPECT_EQ(manager->BannerHistory(), "2.0__3.0__4.0__");
    Engine::Destroy(root);
    Frames(1);
    // Reports to a panel that is gone are skipped.
    EXPECT_EQ(GameCode::DebugManager::Report(), nullptr);
  }
  // The switch holds for the whole process, so it goes back to what the way this test program was
  // compiled implies.
  Engine::Application::SetDebugBuild(
#ifdef NDEBUG
      false
#else
      true
#endif
  );
}

struct DeviceCase {
  const char* name;
  bool handheld;
  const char* model;
  const char* expected;
};
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
class DeviceCategoryTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceCategoryTest, NamesTheKindOfDevice) {
  EXPECT_EQ(GameCode::KyteGAManager::GetDeviceCate(GetParam().handheld, GetParam().model), GetParam().expected);
}

// The model matters only on a handheld device and only by how it begins: "iPad13,4" is a tablet,
// "Not an iPad" is a phone, and "iPad" on a device that is not handheld is still a pc.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceCategoryTest,
                         ::testing::Values(DeviceCase{"Phone", true, "Pixel 7", "phone"},
                                           DeviceCase{"IPadIsATablet", true, "iPad13,4", "tablet"},
                                           DeviceCase{"IPadLaterInTheNameIsAPhone", true, "Not an iPad", "phone"},
                                           DeviceCase{"Desktop", false, "iPad", "pc"}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

// The in-house SDK hears one start message when set up and one quit message a run, in
// the fixed order of calls.
TEST_F(AdToolsTest, InHouseSdkGetsOneStartAndOneQuitMessage) {
  auto sdk = std::make_shared<Engine::LocalKyteSdk>();
  // Registered before the component is added, so that its very first calls already land in this
  // recorder.
  Engine::AndroidJavaClass::Register(Engine::LocalKyteSdk::kClassName, sdk);
  auto* kyte = Engine::GameObject::Create("KyteGAManager")->AddComponent<GameCode::KyteGAManager>();
  Frames(1);
  // Neither the pause nor the second quit may add a message: two are expected in all.
  Engine::Runtime::Get().SendApplicationPause(true);
  Engine::Runtime::Get().SendApplicationQuit();
  Engine::Runtime::Get().SendApplicationQuit();
  EXPECT_NE(kyte, nullptr);

  std::vector<std::string> methods;
  for (const auto& call : sdk->calls()) methods.push_back(call.method);
  const std::vector<std::string> start = {"SetDefaultRegion", "InitKyteSDK", "CreateMsg", "SetMsg", "SetMsg", "SetMsg",
                                          "SetMsg", "SetMsg", "SetMsgInt", "PostMsg", "CompleteMsg"};
  // Guards the range below, which would run past the end of a shorter list. Only the beginning is
  // compared, as the calls of the quit message follow it.
  ASSERT_GE(methods.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + start.size()), start);
  auto messages = Reports("KyteSDK", "message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["event"], "10001/101");
  EXPECT_EQ(messages[0]["pack_name"], GameCode::KyteGAManager::kPackageName);
  EXPECT_EQ(messages[1]["event"], "60001/601");
  // Only its presence is checked, since the value depends on how long the run lasted.
  EXPECT_TRUE(messages[1].contains("allonline_time"));
  // The registration outlives this test, so a fresh recorder takes the place of the used one.
  Engine::AndroidJavaClass::Register(Engine::LocalKyteSdk::kClassName, std::make_shared<Engine::LocalKyteSdk>());
}

}  // namespace
