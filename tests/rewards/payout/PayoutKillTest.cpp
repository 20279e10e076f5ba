// Kills the headless game at random moments while it pays chests, and checks after each
// restart that no chest was paid twice and no taken chest went unpaid.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "game/GameGoldManager.h"
#include "rewards/GameRewardManager.h"
#include "rewards/RewardClock.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/menu/MenuFixture.h"

extern char** environ;

using namespace GameCode;

namespace {

void Say(const std::string& line) {
  std::printf("PAYOUT %s\n", line.c_str());
  std::fflush(stdout);
}

std::string Queue() { return Engine::PlayerPrefs::GetString("TreasureBox", "-1,-1,-1"); }

// The child: a returning player who keeps opening level chests from the menu, for ever.
// Started by the test below with the data folder in TR_PAYOUT_DATA.
class PayoutChild : public MenuTests::MenuTest {};

TEST_F(PayoutChild, DISABLED_OpensChestsUntilKilled) {
  const char* data = std::getenv("TR_PAYOUT_DATA");
  ASSERT_NE(data, nullptr);
  RewardClock::Set(2026, 3, 14, 9);
  GameLaunch launch;
  launch.executable = "tests";
  launch.dataDir = data;
  launch.scene = "Game";
  launch.saveInBackground = true;  // as the game saves
  std::string error;
  ASSERT_TRUE(GameApp::Start(launch, &error)) << error;
  for (int i = 0; i < 20 && !(GameCore::Game::IsReady() && ui() && ui()->IsActionPanel<UIPanel_Main>()); ++i) Frames(1);
  ASSERT_TRUE(ui()->IsActionPanel<UIPanel_Main>());
  Say("start gold=" + std::to_string(GameCore::Game::GoldManager()->Gold()) + " queue=" + Queue());
  GameRewardManager* rewards = GameRewardManager::Existing();
  for (;;) {
    while (rewards->TreasureBoxs()[2] == TreasureBoxLevel::None) rewards->GetTreasureBox();
    if (!rewards->IsStartTreasureBoxCountDown) menu()->Btn_WelfareTime(0)->Press();
    RewardClock::Advance(4000);
    Frames(1);
    menu()->Btn_WelfareTime(0)->Press();
    Frames(1);
    auto* screen = ui()->GetPanel<UIPanel_OpenReWrds>();
    for (int i = 0; i < 400 && !screen->Btn_Back()->gameObject()->activeSelf(); ++i) Frames(1);
    Say("paying gold=" + std::to_string(screen->AddGold()) + " queue=" + Queue());
    screen->Btn_Back()->Press();
    Say("paid");
    Frames(1);
  }
}

struct Round {
  int startGold = -1;
  std::string startQueue;
  int paid = 0;            // gold of payouts that finished
  int pending = 0;         // gold of a payout started but not reported finished
  std::string pendingQueue;  // the queue as it was when that payout started
};

Round Parse(const std::string& output) {
  Round r;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PAYOUT ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    std::string kind, a, b;
    words >> kind >> a >> b;
    auto value = [](const std::string& w) { return w.substr(w.find('=') + 1); };
    if (kind == "start") {
      r.startGold = std::stoi(value(a));
      r.startQueue = value(b);
    } else if (kind == "paying") {
      r.pending = std::stoi(value(a));
      r.pendingQueue = value(b);
    } else if (kind == "paid") {
      r.paid += r.pending;
      r.pending = 0;
    }
  }
  return r;
}

// Runs the child for `lifetime` after its start line (or until it is clearly stuck) and
// kills it; returns what it printed.
std::string RunAndKill(const std::filesystem::path& data, std::chrono::milliseconds lifetime) {
  std::string output;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=PayoutChild.DISABLED_OpensChestsUntilKilled";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("TR_PAYOUT_DATA=" + data.string());
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    ADD_FAILURE() << "cannot start " << self;
    return output;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  bool started = false;
  char buffer[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fds[0], POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<size_t>(got));
    if (!started && output.find("PAYOUT start") != std::string::npos) {
      started = true;
      deadline = Clock::now() + lifetime;
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // The killed child never reached its tear-down: its scratch folder is ours to remove.
  std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                              ("tumbleroad-test-" + std::to_string(pid) + "-DISABLED_OpensChestsUntilKilled"));
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  return output;
}

TEST(PayoutKillTest, AChestPaidWhileTheGameIsKilledIsPaidExactlyOnce) {
  const auto data = std::filesystem::temp_directory_path() / ("tumbleroad-payout-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "user.dat") << R"({"IsShowMainGuid": false})";
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetimeMs(5, 160);

  Round previous = Parse(RunAndKill(data, std::chrono::milliseconds(lifetimeMs(random))));
  ASSERT_EQ(previous.startGold, 0);
  int payouts = 0, cutShort = 0;
  for (int round = 1; round <= 24; ++round) {
    SCOPED_TRACE("restart " + std::to_string(round));
    Round next = Parse(RunAndKill(data, std::chrono::milliseconds(lifetimeMs(random))));
    ASSERT_GE(next.startGold, 0) << "the game did not come back";
    const int extra = next.startGold - previous.startGold - previous.paid;
    if (previous.pending == 0) {
      EXPECT_EQ(extra, 0) << "gold moved with no payout under way";
    } else {
      ++cutShort;
      // A payout under way at the kill is either fully there or not at all: paid and
      // the chest gone, or unpaid and the same chest still at the front.
      EXPECT_TRUE(extra == 0 || extra == previous.pending) << "gold changed by " << extra;
      if (extra == 0) {
        EXPECT_EQ(next.startQueue, previous.pendingQueue) << "a chest was taken but not paid";
      } else {
        EXPECT_NE(next.startQueue, previous.pendingQueue) << "a chest was paid but is offered again";
      }
    }
    payouts += previous.paid > 0;
    previous = next;
  }
  std::filesystem::remove_all(data);
  // The kills must have landed during payouts sometimes for the test to mean anything.
  EXPECT_GT(payouts, 0);
  RecordProperty("cut_short", cutShort);
}

}  // namespace
