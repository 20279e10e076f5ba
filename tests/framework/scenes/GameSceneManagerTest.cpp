/*
 * Tests the queue through which GameSceneManager loads, reloads and unloads scenes: order, timing
 * in frames, states, callbacks, refusals and progress. The fixture writes three small scenes,
 * loads Main directly through the engine and adds the manager to a new object. Accepted requests
 * only enter the queue and are worked off as frames tick, so a test asks, runs frames and then
 * compares the log, the engine's scenes and the manager's own list. FrameLog stores each line with
 * its frame, and many checks compare whole lines, so the exact message texts matter here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/GameSceneManager.h"
#include "support/EngineFixture.h"
#include "support/ParamNames.h"

using Engine::LoadSceneMode;
using GameCore::GameSceneManager;

namespace {

// Log lines with the frame they were written in.
class FrameLog {
 public:
  FrameLog() {
    // The listener holds `this`, so the log has to stay where it was built until the destructor
    // removes it.
    id_ = Engine::Debug::AddListener([this](Engine::LogType type, std::string_view text) {
      // The text arrives as a view, which need not outlive the call, so it is copied.
      lines.push_back({Engine::Time::frameCount(), type, std::string(text)});
    });
  }
  ~FrameLog() { Engine::Debug::RemoveListener(id_); }
  struct Line {
    int frame;
    Engine::LogType type;
    std::string text;
  };
  // The frame of the first line equal to `text`, or -1.
  int FrameOf(const std::string& text) const {
    for (auto& l : lines)
      if (l.text == text) return l.frame;
    // Tests use a result of 0 or more to mean that the line was written at all.
    return -1;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.text == text;
    return n;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
  }
  // Matches part of a line, where FrameOf and Count need the whole text.
  bool Contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() { lines.clear(); }
  std::vector<Line> lines;

 private:
  int id_;
};

// Counts in the engine's scene list and not in the manager's, so a scene loaded twice by mistake
// shows up as 2.
int ScenesNamed(const std::string& name) {
  int n = 0;
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) n += Engine::SceneManager::GetSceneAt(i)->name() == name;
  return n;
}

class SceneQueueTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Scenes are asked for by the last part of their path: "Scenes/Levels/LevelA" is loaded as
    // "LevelA".
    WriteFile("Scenes/BuildSettings.json",
              R"({"scenes": ["Scenes/Main", "Scenes/Levels/LevelA", "Scenes/Levels/LevelB"]})");
    WriteFile("Scenes/Main.json", R"({"objects": [{"name": "MainRoot"}]})");
    WriteFile("Scenes/Levels/LevelA.json", R"({"objects": [{"name": "LevelA_Root"}]})");
    WriteFile("Scenes/Levels/LevelB.json", R"({"objects": [{"name": "LevelB_Root"}]})");
    UseScratchAssets();
    // Loaded past the manager, which therefore does not have Main in its list. The tests that
    // expect a request for Main to be refused depend on this.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Main"));
    manager = Engine::GameObject::Create("GameSceneManager")->AddComponent<GameSceneManager>();
    Frames(1);
    // Drops what the setup itself logged, so tests can compare the complete log.
    log.Clear();
  }
  // Ticks until the queue has drained and the manager is idle again.
  void RunUntilIdle(int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      Frames(1);
      // Both conditions are needed. Right after a request the state is still Null while the queue
      // is not empty, and during the last operation the queue is empty while the state is not
      // Null.
      if (manager->state() == GameSceneManager::State::Null && manager->QueuedCount() == 0) return;
    }
    // FAIL leaves only this helper. The test body goes on, so a stuck queue can cause further
    // failures after this one.
    FAIL() << "the scene queue did not drain";
  }
  // Brings a scene in as a precondition and clears the log, so that the test compares only the
  // lines of its own requests.
  void Load(const std::string& name) {
    manager->LoadSceneAsync(name, LoadSceneMode::Additive, false);
    RunUntilIdle();
    ASSERT_TRUE(manager->IsLoadScene(name));
    log.Clear();
  }
  // The manager's own lines, without the engine's.
  std::vector<std::string> QueueLines() const {
    std::vector<std::string> out;
    // rfind with position 0 looks at the start of the text only, so this drops lines that begin
    // with "Scene '".
    for (auto& t : log.Texts())
      if (t.rfind("Scene '", 0) != 0) out.push_back(t);
    return out;
  }

  FrameLog log;
  // Not owned here: the component belongs to the object created in SetUp.
  GameSceneManager* manager = nullptr;
};

TEST_F(SceneQueueTest, TwoLoadsAskedInOneFrameRunOneAfterTheOther) {
  int doneA = -1, doneB = -1;
  bool levelAExistedAtCallback = false;
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive,
      [&] {
        doneA = Engine::Time::frameCount();
        levelAExistedAtCallback = Engine::GameObject::Find("LevelA_Root") != nullptr;
      },
      false);
  manager->LoadSceneAsync(
      "LevelB", LoadSceneMode::Additive, [&] { doneB = Engine::Time::frameCount(); }, false);
  EXPECT_EQ(manager->QueuedCount(), 2u);  // requests only queue
  EXPECT_EQ(manager->state(), GameSceneManager::State::Null);
  RunUntilIdle();

  EXPECT_EQ(QueueLines(), (std::vector<std::string>{"开始加载场景:LevelA", "场景:LevelA加载完成", "开始加载场景:LevelB",
                                                    "场景:LevelB加载完成"}));
  EXPECT_TRUE(levelAExistedAtCallback);
  // The callback runs in the frame of the completion line, and the next request starts one frame
  // later: if LevelA is done in frame 7, LevelB starts in frame 8.
  EXPECT_EQ(doneA, log.FrameOf("场景:LevelA加载完成"));
  EXPECT_EQ(log.FrameOf("开始加载场景:LevelB"), doneA + 1);
  EXPECT_GT(doneB, doneA + 1);
  // The current name follows the last load even if that scene was not made active; the engine's
  // active scene is a separate matter, checked below.
  EXPECT_EQ(manager->CurrentSceneName(), "LevelB");
  EXPECT_EQ(manager->LoadedSceneNames(), (std::vector<std::string>{"LevelA", "LevelB"}));
  EXPECT_EQ(ScenesNamed("LevelA"), 1);
  EXPECT_EQ(ScenesNamed("LevelB"), 1);
  // Neither asked to be the active scene.
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(SceneQueueTest, TheStateMovesFromNullThroughProceedAndComponentBackToNull) {
  std::vector<GameSceneManager::State> states;
  // The last argument asks for the scene to become the active one, which the final check reads
  // back.
  manager->LoadSceneAsync("LevelA", LoadSceneMode::Additive, true);
  // Six samples, each taken after a tick, have to cover the whole run, for example Proceed,
  // Proceed, Component, Null, Null, Null.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    states.push_back(manager->state());
  }
  using S = GameSceneManager::State;
  // The dispatcher starts the load in the first frame; the idle state returns in the
  // first frame after completion in which the queue is empty.
  ASSERT_EQ(states.front(), S::Proceed);
  auto component = std::find(states.begin(), states.end(), S::Component);
  ASSERT_NE(component, states.end());
  // If Component were the sixth sample, the next line would read past the end of the vector.
  ASSERT_NE(component + 1, states.end());
  EXPECT_EQ(*(component + 1), S::Null);
  // No other state, and so no early return to Null, may appear before Component.
  EXPECT_TRUE(std::all_of(states.begin(), component, [](S s) { return s == S::Proceed; }));
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "LevelA");
}

TEST_F(SceneQueueTest, ASecondLoadOfALoadedSceneIsRefused) {
  Load("LevelA");
  bool called = false;
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive, [&] { called = true; }, false);
  // Compared before any frame has run: the refusal is logged within the call itself, and nothing
  // enters the queue.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"已激活名为LevelA的场景，请检查"}));
  EXPECT_EQ(manager->QueuedCount(), 0u);
  RunUntilIdle();
  EXPECT_FALSE(called);
  EXPECT_EQ(ScenesNamed("LevelA"), 1);
}

TEST_F(SceneQueueTest, TwoLoadsOfOneSceneQueuedTogetherLoadItOnce) {
  int calls = 0;
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive, [&] { ++calls; }, false);
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive, [&] { ++calls; }, false);
  // Queued behind the duplicates to show that a refused request does not hold up those after it.
  manager->LoadSceneAsync("LevelB", LoadSceneMode::Additive, false);
  RunUntilIdle();
  // The refused request must drop its callback too, so two requests give one load, one call and
  // one refusal line.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ScenesNamed("LevelA"), 1);
  EXPECT_EQ(log.Count("已激活名为LevelA的场景，请检查"), 1);
  EXPECT_TRUE(manager->IsLoadScene("LevelB"));
}

TEST_F(SceneQueueTest, ReloadUnloadsLoadsAgainAndCallsBackOnceAfterTheLoad) {
  Load("LevelA");
  // A Ref tests false once its object is destroyed. The callback uses that to make sure the root
  // it finds is a new one and not the old one still alive.
  Engine::Ref<Engine::GameObject> oldRoot = Engine::GameObject::Find("LevelA_Root");
  ASSERT_TRUE(oldRoot);
  int calls = 0;
  bool newRootAtCallback = false;
  manager->ReLoadSceneAsync(
      "LevelA",
      [&] {
        ++calls;
        newRootAtCallback = !oldRoot && Engine::GameObject::Find("LevelA_Root");
      },
      true);
  // One reload is queued as two entries, an unload and then a load.
  EXPECT_EQ(manager->QueuedCount(), 2u);
  RunUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(newRootAtCallback);
  // The line that announces an unload callback is absent: the caller's callback belongs to the
  // load half.
  EXPECT_EQ(QueueLines(), (std::vector<std::string>{"开始卸载场景:LevelA", "场景:LevelA卸载完成", "开始加载场景:LevelA",
                                                    "场景:LevelA加载完成"}));
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "LevelA");
  EXPECT_EQ(ScenesNamed("LevelA"), 1);
  EXPECT_TRUE(manager->IsLoadScene("LevelA"));
}

TEST_F(SceneQueueTest, ReloadOfASceneThisManagerDidNotLoadOnlyLogs) {
  bool called = false;
  manager->ReLoadSceneAsync(
      "Main", [&] { called = true; }, true);
  // The manager goes by its own list. Main is loaded in the engine, but not through this manager,
  // so the reload is refused at once.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"已激活场景中不存在名为Main的场景，请检查"}));
  EXPECT_EQ(manager->QueuedCount(), 0u);
  // Gives a callback that was wrongly kept the time to show up.
  Frames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(ScenesNamed("Main"), 1);
}

TEST_F(SceneQueueTest, AnUnloadWithAnEmptyNameUnloadsTheSceneLoadedLast) {
  Load("LevelA");
  Load("LevelB");
  bool called = false;
  manager->UnLoadSceneAsync("", [&] { called = true; });
  RunUntilIdle();
  EXPECT_TRUE(called);
  EXPECT_EQ(QueueLines(),
            (std::vector<std::string>{"开始卸载场景:LevelB", "场景:LevelB卸载完成", "开始执行卸载场景:LevelB回调"}));
  EXPECT_EQ(ScenesNamed("LevelB"), 0);
  EXPECT_EQ(ScenesNamed("LevelA"), 1);
  EXPECT_FALSE(manager->IsLoadScene("LevelB"));
  // The unloaded scene is still the current one, and trying to unload it again is silent.
  EXPECT_EQ(manager->CurrentSceneName(), "LevelB");
  log.Clear();
  // UnLoadSceneAsync would log a refusal for a name missing from the list; the Try variant stays
  // silent when the engine does not have the scene.
  manager->TryUnLoadSceneAsync(manager->CurrentSceneName());
  EXPECT_EQ(manager->QueuedCount(), 0u);
  Frames(3);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SceneQueueTest, TryUnloadOfANameTheEngineDoesNotHaveSaysNothing) {
  // An empty name, a scene that is in the build list but not loaded, and a name the build list
  // does not have.
  for (const char* name : {"", "LevelA", "Level_99"}) {
    manager->TryUnLoadSceneAsync(name);
    EXPECT_EQ(manager->QueuedCount(), 0u) << name;
  }
  Frames(3);
  EXPECT_TRUE(log.lines.empty());
  // A scene the engine has but this manager never loaded is not in its list.
  manager->TryUnLoadSceneAsync("Main");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"已激活场景中不存在名为Main的场景，请检查"}));
  EXPECT_EQ(ScenesNamed("Main"), 1);
}

TEST_F(SceneQueueTest, UnloadOfANameThisManagerDidNotLoadOnlyLogs) {
  bool called = false;
  manager->UnLoadSceneAsync("LevelA", [&] { called = true; });
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"已激活场景中不存在名为LevelA的场景，请检查"}));
  EXPECT_EQ(manager->QueuedCount(), 0u);
  // With nothing loaded yet the empty name stands for an empty current name.
  log.Clear();
  manager->UnLoadSceneAsync("", nullptr);
  // The message puts the name between two fixed parts, so an empty name leaves them side by side.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"已激活场景中不存在名为的场景，请检查"}));
  Frames(3);
  EXPECT_FALSE(called);
}

TEST_F(SceneQueueTest, AnUnloadOfASceneTheEngineNoLongerHasLogsAndTheQueueGoesOn) {
  Load("LevelA");
  // Unloaded behind the manager's back: the name stays in its list.
  ASSERT_TRUE(Engine::SceneManager::UnloadSceneAsync("LevelA"));
  Frames(1);
  ASSERT_EQ(ScenesNamed("LevelA"), 0);
  bool called = false;
  // The manager still lists the name, so this is not refused as unknown. It fails with a message
  // of its own, and LevelB behind it must still load.
  manager->UnLoadSceneAsync("LevelA", [&] { called = true; });
  manager->LoadSceneAsync("LevelB", LoadSceneMode::Additive, false);
  RunUntilIdle();
  EXPECT_FALSE(called);
  // The space at the end belongs to the message, because FrameOf compares the whole line.
  EXPECT_GE(log.FrameOf("场景LevelA未加载 "), 0);
  // A failed unload does not take the name off the list, so the manager still reports a scene that
  // the engine no longer has.
  EXPECT_TRUE(manager->IsLoadScene("LevelA"));
  EXPECT_TRUE(manager->IsLoadScene("LevelB"));
}

TEST_F(SceneQueueTest, AnUnknownSceneLogsRunsNoCallbackAndDoesNotBlockTheQueue) {
  bool called = false;
  int doneB = -1;
  manager->LoadSceneAsync(
      "Level_99", LoadSceneMode::Additive, [&] { called = true; }, true);
  manager->LoadSceneAsync(
      "LevelB", LoadSceneMode::Additive, [&] { doneB = Engine::Time::frameCount(); }, false);
  RunUntilIdle();
  EXPECT_FALSE(called);
  EXPECT_GE(log.FrameOf("场景:Level_99加载失败"), 0);
  EXPECT_FALSE(manager->IsLoadScene("Level_99"));
  EXPECT_GT(doneB, 0);
  EXPECT_EQ(manager->CurrentSceneName(), "LevelB");
  // A failed load frees the queue just as a finished one does: the next request starts one frame
  // after the failure line.
  EXPECT_EQ(log.FrameOf("开始加载场景:LevelB"), log.FrameOf("场景:Level_99加载失败") + 1);
}

TEST_F(SceneQueueTest, ARequestMadeWhileTheLastOperationRunsWaitsForIt) {
  manager->LoadSceneAsync("LevelA", LoadSceneMode::Additive, false);
  Frames(1);
  ASSERT_EQ(manager->state(), GameSceneManager::State::Proceed);
  Frames(1);  // the queue is empty now, but the load still runs
  // Also makes sure that the test has something to check: had the load ended by now, the next
  // request would have nothing to wait for.
  EXPECT_EQ(manager->state(), GameSceneManager::State::Proceed);
  manager->LoadSceneAsync("LevelB", LoadSceneMode::Additive, false);
  RunUntilIdle();
  EXPECT_GT(log.FrameOf("开始加载场景:LevelB"), log.FrameOf("场景:LevelA加载完成"));
  EXPECT_TRUE(manager->IsLoadScene("LevelA"));
  EXPECT_TRUE(manager->IsLoadScene("LevelB"));
}

// One time scale with the fewest and the most progress reports allowed at that scale.
struct ProgressCase {
  float timeScale;
  int minCalls, maxCalls;
};

class SceneQueueProgressTest : public SceneQueueTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SceneQueueProgressTest, ProgressRisesOncePerFrameForOneSecondOfGameTimeAfterTheLoad) {
  // Set before the request, so the whole run of reports passes at one speed.
  Engine::Time::SetTimeScale(GetParam().timeScale);
  std::vector<std::pair<int, float>> progress;
  int doneFrame = -1;
  size_t progressCallsAtDone = 0;
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive,
      [&](float p) {
        progress.push_back({Engine::Time::frameCount(), p});
      },
      [&] {
        doneFrame = Engine::Time::frameCount();
        progressCallsAtDone = progress.size();
      },
      false);
  RunUntilIdle(600);
  // Protects the index size() - 2 below, which would wrap around with fewer than two reports.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_GE(static_cast<int>(progress.size()), GetParam().minCalls);
  EXPECT_LE(static_cast<int>(progress.size()), GetParam().maxCalls);
  for (size_t i = 1; i < progress.size(); ++i) {
    // Consecutive frame numbers rule out both a skipped frame and two reports in one frame.
    EXPECT_EQ(progress[i].first, progress[i - 1].first + 1);
    EXPECT_GT(progress[i].second, progress[i - 1].second);
  }
  EXPECT_GE(progress.back().second, 1.0f);
  // Only the last report reaches 1, so reporting stops with the first value that does.
  EXPECT_LT(progress[progress.size() - 2].second, 1.0f);
  // The scene was there from the first report on; the completion follows the last one.
  EXPECT_EQ(progressCallsAtDone, progress.size());
  // No idle frame may lie between the final report and the completion callback.
  EXPECT_EQ(doneFrame, progress.back().first);
  EXPECT_GE(log.FrameOf("开始加载场景:LevelA"), 0);
  EXPECT_LT(log.FrameOf("开始加载场景:LevelA"), progress.front().first);
}

// The bounds follow from 60 frames to a second: one second of game time takes 60 / 1.0 = 60 frames
// at full speed and 60 / 0.5 = 120 at half speed. The one extra report leaves room for a sum of
// frame times that ends just short of 1.
INSTANTIATE_TEST_SUITE_P(TimeScales, SceneQueueProgressTest,
                         ::testing::Values(ProgressCase{1.0f, 60, 61}, ProgressCase{0.5f, 120, 121}),
                         TestSupport::NamedBy([](const ProgressCase& c) {
                           return "time scale " + fmt::format("{}", c.timeScale);
                         }));

TEST_F(SceneQueueTest, ARequestMadeInACallbackRunsInTheNextFrame) {
  int doneA = -1;
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive,
      [&] {
        doneA = Engine::Time::frameCount();
        // The queue has to accept a new entry while it is still finishing the operation that made
        // this call.
        manager->LoadSceneAsync("LevelB", LoadSceneMode::Additive, false);
      },
      false);
  RunUntilIdle();
  EXPECT_EQ(log.FrameOf("开始加载场景:LevelB"), doneA + 1);
  EXPECT_TRUE(manager->IsLoadScene("LevelB"));
}

TEST_F(SceneQueueTest, AThrowingCallbackDoesNotStopTheQueue) {
  manager->LoadSceneAsync(
      "LevelA", LoadSceneMode::Additive, [] { throw std::runtime_error("load callback"); }, false);
  manager->UnLoadSceneAsync("LevelA", nullptr);  // refused: LevelA is not loaded yet
  manager->LoadSceneAsync("LevelB", LoadSceneMode::Additive, false);
  RunUntilIdle();
  // The callback threw, yet LevelA counts as loaded: the outcome of a callback does not decide
  // what goes on the list.
  ASSERT_TRUE(manager->IsLoadScene("LevelA"));
  ASSERT_TRUE(manager->IsLoadScene("LevelB"));
  // Unload callbacks get a throw of their own, again with another request behind them that must
  // still run.
  manager->UnLoadSceneAsync("LevelA", [] { throw std::runtime_error("unload callback"); });
  manager->UnLoadSceneAsync("LevelB", nullptr);
  RunUntilIdle();
  EXPECT_FALSE(manager->IsLoadScene("LevelA"));
  EXPECT_FALSE(manager->IsLoadScene("LevelB"));
  // Both throws were reported.
  EXPECT_TRUE(log.Contains("load callback"));
  // Looks only for the exception's text, so the words logged around it may change.
  EXPECT_TRUE(log.Contains("unload callback"));
}

}  // namespace
