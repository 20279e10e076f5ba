#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/UserData.h"
#include "game/profile/ChildProcess.h"

namespace {

const std::filesystem::path kWriter =
    std::filesystem::path(TUMBLEROAD_BUILD_DIR) / "tests/screens/garage/garage_purchase_writer";
const std::filesystem::path kAssets = TUMBLEROAD_SOURCE_ASSETS;
constexpr int kStartGold = 60000;

nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// What the store says was bought, priced from the tables: the purchases and their gold.
struct Bought {
  int purchases = 0;
  int spent = 0;
};

Bought ReadBought(const std::filesystem::path& folder) {
  const nlohmann::json cars = ReadJson(kAssets / "Config/Json/AllPlayerDataConfig.json")["AllPlayerCarData"];
  const nlohmann::json unlocks = ReadJson(kAssets / "Config/Json/CarUnlockConfig.json")["CarUnlockConfig"];
  Engine::KeyValueStore store(folder);
  Bought bought;
  for (const auto& car : unlocks) {
    const int id = car["CarID"], price = car["UnlockGold"];
    if (price > 0 && store.GetInt("Level_0_" + std::to_string(id) + "_Unlock", 0) == 1) {
      ++bought.purchases;
      bought.spent += price;
    }
  }
  const std::map<std::string, std::string> parts = {{"Level_Engine", "PlayerCar_Engine_Levle_ID_"},
                                                    {"Level_Body", "PlayerCar_Body_Levle_ID_"},
                                                    {"Level_Hang", "PlayerCar_Hang_Levle_ID_"},
                                                    {"Level_Turbine", "PlayerCar_Turbine_Levle_ID_"}};
  for (const auto& car : cars) {
    const int id = car["CarID"];
    for (const auto& [rows, key] : parts) {
      const int level = store.GetInt(key + std::to_string(id), 1);
      bought.purchases += level - 1;
      for (const auto& row : car[rows])
        if (row["Level"].get<int>() < level) bought.spent += row["GoldConsumption"].get<int>();
    }
  }
  return bought;
}

int Gold(const std::filesystem::path& folder) {
  auto text = Engine::AtomicFile::ReadAll(folder / "user.dat");
  if (!text) return -1;
  auto data = GameCode::UserData::FromJson(*text);
  return data ? data->GoldCount : -1;
}

// Lines of the output that start with `prefix`.
int Count(const std::string& output, const std::string& prefix) {
  int count = 0;
  for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
    if (at == 0 || output[at - 1] == '\n') ++count;
  return count;
}

void StartOver(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "user.dat") << R"({"IsShowMainGuid": false, "GoldCount": )" << kStartGold << "}";
}

// The game buys cars and part levels in a loop and is killed at random moments, two
// hundred times; after each kill a start of the game must find the gold and the
// purchases adding up: no gold gone without its purchase, no purchase without its gold.
TEST(GaragePurchaseKillTest, GoldAndPurchasesAddUpAfterEveryKill) {
  ASSERT_TRUE(std::filesystem::exists(kWriter)) << kWriter;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tumbleroad-garage-kill-" + std::to_string(getpid()));
  StartOver(folder);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Each purchase waits for its writes to reach the disk: a few milliseconds each.
  std::uniform_int_distribution<int> lifetimeUs(0, 40000);

  int notesFinished = 0, purchasesSeen = 0;
  Bought before = ReadBought(folder);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    TestProcess::Run run = TestProcess::RunChild({kWriter.string(), folder.string(), "--buy"},
                                                 std::chrono::microseconds(lifetimeUs(random)),
                                                 std::chrono::seconds(30), "open");
    ASSERT_TRUE(run.killed) << "the game stopped by itself (status " << run.status << "): " << run.err;
    const int paid = Count(run.out, "paid ");
    TestProcess::Run check = TestProcess::RunChild({kWriter.string(), folder.string(), "--check"},
                                                   std::chrono::seconds(30));
    ASSERT_FALSE(check.killed) << check.err;
    ASSERT_TRUE(WIFEXITED(check.status) && WEXITSTATUS(check.status) == 0) << check.err;
    if (Count(check.out, "note") > 0) ++notesFinished;

    const Bought after = ReadBought(folder);
    const int gold = Gold(folder);
    ASSERT_EQ(gold + after.spent, kStartGold) << "gold " << gold << ", spent " << after.spent;
    // Every purchase the game finished is there; at most the one it was in also is.
    ASSERT_GE(after.purchases, before.purchases + paid);
    ASSERT_LE(after.purchases, before.purchases + paid + 1);
    purchasesSeen += after.purchases - before.purchases;
    if (Count(run.out, "done") > 0) {
      StartOver(folder);  // everything affordable is bought: begin again
      before = ReadBought(folder);
    } else {
      before = after;
    }
  }
  EXPECT_GT(purchasesSeen, 200) << "the game hardly bought anything; the test proved little";
  EXPECT_GT(notesFinished, 0) << "no kill landed inside a purchase; the test proved little";
  std::printf("purchases: %d, finished after a kill: %d\n", purchasesSeen, notesFinished);
  std::filesystem::remove_all(folder);
}

}  // namespace
