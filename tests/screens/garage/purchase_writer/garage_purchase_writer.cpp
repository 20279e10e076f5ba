// The headless game buying cars and part levels in a loop until killed; the garage's kill
// test kills it at random moments.
//   garage_purchase_writer FOLDER --buy    says "open" once the game is up, then
//                                          "paid <n>" after each finished purchase,
//                                          "done" when nothing more can be bought
//   garage_purchase_writer FOLDER --check  starts the game (which finishes a purchase a
//                                          kill cut short), says "note" if it found one,
//                                          and quits as the game does
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/GameApp.h"
#include "config/GameDataManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "screens/SelectCarPurchase.h"
#include "vehicle/PlayerManager.h"

namespace {

using GameCode::UpgradeType;

// The price of the part's next level, -1 at the top.
int Price(GameCode::PlayerCarDataManager& data, int car, UpgradeType type) {
  switch (type) {
    case UpgradeType::Engine: return data.Get_Engine_GoldConsumption(car);
    case UpgradeType::Body: return data.Get_Body_GoldConsumption(car);
    case UpgradeType::Hang: return data.Get_Hang_GoldConsumption(car);
    case UpgradeType::Turbine: return data.Get_Turbine_GoldConsumption(car);
  }
  return -1;
}

// One purchase: the second car first, then the cheapest part level of the owned cars.
bool BuyNext() {
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  auto& cars = GameCode::GameDataManager::GetInstance()->AllCarUnlockDict();
  if (!cars.at(1).Unlock && gold->IsGoldCanBuy(cars.at(1).UnlockGold))
    return GameCode::SelectCarPurchase::BuyCar(1, cars.at(1).UnlockGold);
  GameCode::PlayerCarDataManager& data = *GameCore::Game::PlayerManager()->AllCarDataManager();
  int bestCar = -1, bestPrice = 0;
  UpgradeType bestType = UpgradeType::Engine;
  for (const auto& [car, info] : cars) {
    if (!info.Unlock) continue;
    for (int t = 0; t < 4; ++t) {
      const int price = Price(data, car, static_cast<UpgradeType>(t));
      if (price > 0 && gold->IsGoldCanBuy(price) && (bestCar < 0 || price < bestPrice)) {
        bestCar = car;
        bestPrice = price;
        bestType = static_cast<UpgradeType>(t);
      }
    }
  }
  return bestCar >= 0 && GameCode::SelectCarPurchase::UpgradePart(bestCar, bestType, bestPrice);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "--buy") && std::strcmp(argv[2], "--check"))) {
    std::fprintf(stderr, "usage: %s FOLDER --buy | --check\n", argv[0]);
    return 2;
  }
  const bool check = std::strcmp(argv[2], "--check") == 0;
  Engine::Debug::SetQuiet(true);
  GameLaunch launch;
  launch.executable = argv[0];
  launch.dataDir = argv[1];
  launch.scene = "Game";
  launch.saveInBackground = true;
  std::string error;
  if (!GameApp::Start(launch, &error)) {
    std::fprintf(stderr, "garage_purchase_writer: %s\n", error.c_str());
    return 1;
  }
  if (check && Engine::PlayerPrefs::HasKey(GameCode::SelectCarPurchase::kJournalKey)) std::printf("note\n");
  for (int i = 0; i < 600 && !GameCore::Game::IsReady(); ++i) Engine::Runtime::Get().Tick(1.0f / 60.0f);
  if (!GameCore::Game::IsReady()) {
    std::fprintf(stderr, "garage_purchase_writer: the game did not start\n");
    return 1;
  }
  if (check) {
    GameApp::Stop();
    std::printf("checked\n");
    return 0;
  }
  std::printf("open\n");
  std::fflush(stdout);
  for (int paid = 1;; ++paid) {
    if (!BuyNext()) break;
    std::printf("paid %d\n", paid);
    std::fflush(stdout);
    Engine::Runtime::Get().Tick(1.0f / 60.0f);
  }
  std::printf("done\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
