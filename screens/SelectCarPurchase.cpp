/*
 * Carries out garage purchases in steps that a later start can finish. BuyCar and UpgradePart work
 * out a store key and a target value and hand them to Pay, which writes a note, applies the
 * purchase, spends the gold and removes the note once the balance is on disk. Recover reads a note
 * left behind and goes through the same steps, skipping those that already took effect. This
 * relies on Apply comparing the stored value with the target, so a repeat does not raise a part
 * twice.
 */
#include "screens/SelectCarPurchase.h"

#include <nlohmann/json.hpp>

#include "config/Consts.h"
#include "config/GameDataManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

using Engine::PlayerPrefs;

namespace {

// The note's part for a car purchase.
constexpr int kCarPart = -1;

// Null when there is no player manager or it has no car data; the callers test for both through
// this one pointer.
PlayerCarDataManager* CarData() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->AllCarDataManager() : nullptr;
}

const char* LevelPrefix(UpgradeType type) {
  switch (type) {
    case UpgradeType::Engine: return Consts::PlayerCar_Level_Engine;
    case UpgradeType::Body: return Consts::PlayerCar_Level_Body;
    case UpgradeType::Hang: return Consts::PlayerCar_Level_Hang;
    case UpgradeType::Turbine: return Consts::PlayerCar_Level_Turbine;
  }
  return Consts::PlayerCar_Level_Engine;
}

int StoredLevel(PlayerCarDataManager& data, UpgradeType type, int carID) {
  switch (type) {
    case UpgradeType::Engine: return data.Get_Levle_Engine(carID);
    case UpgradeType::Body: return data.Get_Levle_Body(carID);
    case UpgradeType::Hang: return data.Get_Levle_Hang(carID);
    case UpgradeType::Turbine: return data.Get_Level_Turbine(carID);
  }
  return 1;
}

void StoreNextLevel(PlayerCarDataManager& data, UpgradeType type, int carID) {
  switch (type) {
    case UpgradeType::Engine: data.Upgrade_Engine(carID); break;
    case UpgradeType::Body: data.Upgrade_Body(carID); break;
    case UpgradeType::Hang: data.Upgrade_Hand(carID); break;
    case UpgradeType::Turbine: data.Upgrade_Turbine(carID); break;
  }
}

// Waits for the spent balance to be in the file; false when that write failed.
bool BalanceOnDisk() {
  Profile* profile = GameCore::Game::Profile();
  // A missing profile counts as a failed write, so the note is kept.
  if (profile && profile->WaitUntilWritten()) return true;
  GameCore::Message::Warning("SelectCarPurchase: the balance could not be saved; the next start finishes the purchase");
  return false;
}

}  // namespace

void SelectCarPurchase::Apply(int carID, int part, const std::string& key, int target) {
  if (part == kCarPart) {
    if (PlayerPrefs::GetInt(key, 0) != target) PlayerPrefs::SetInt(key, target);
    // The loaded table is changed along with the store, so code that reads the table sees the car
    // as bought without loading it again.
    auto& cars = GameDataManager::GetInstance()->AllCarUnlockDict();
    if (auto found = cars.find(carID); found != cars.end()) found->second.Unlock = true;
    PlayerPrefs::Save();
    return;
  }
  // For a part the key is not used: the level is found from the part and the car id.
  PlayerCarDataManager* data = CarData();
  if (!data) return;
  const auto type = static_cast<UpgradeType>(part);
  // The tables' own upgrade, which also flushes the store; a level already there (a
  // purchase finished after a restart) is not raised again.
  if (StoredLevel(*data, type, carID) < target) StoreNextLevel(*data, type, carID);
}

bool SelectCarPurchase::Pay(const std::string& key, int target, int carID, int part, int price) {
  GameCore::GameGoldManager* money = GameCore::Game::GoldManager();
  // Tested before anything is written, so a refusal leaves both stores as they were. A car
  // purchase does not go through PlayerCarDataManager, so only part upgrades are refused without
  // it.
  if (!money || (part != kCarPart && !CarData())) {
    GameCore::Message::Error("SelectCarPurchase: the game has no currency or car data; nothing was bought");
    return false;
  }
  // The balance is read before UseCoin; Recover compares it with the loaded one to tell whether
  // the gold was already spent.
  const nlohmann::json note = {{"car", carID},   {"part", part},  {"key", key},
                               {"target", target}, {"price", price}, {"goldBefore", money->Gold()}};
  // Without a stored note an interrupted purchase could not be finished, so a failed write stops
  // here, before any gold is spent.
  if (!PlayerPrefs::SetString(kJournalKey, note.dump())) return false;
  Apply(carID, part, key, target);
  money->UseCoin(price);
  // Kept while the spent balance may not be on disk: the next start checks it.
  if (BalanceOnDisk()) {
    PlayerPrefs::DeleteKey(kJournalKey);
    PlayerPrefs::Save();
  }
  return true;
}

bool SelectCarPurchase::BuyCar(int carID, int price) {
  return Pay(GameDataManager::CarUnlockKey(carID), 1, carID, kCarPart, price);
}

bool SelectCarPurchase::UpgradePart(int carID, UpgradeType type, int price) {
  PlayerCarDataManager* data = CarData();
  // Pay makes the same test and fails there with its error message, so the empty key and the
  // target 0 are not written.
  if (!data) return Pay("", 0, carID, static_cast<int>(type), price);
  // The target is a fixed level, not "one more": from level 3 the note holds 4, and a repeat that
  // finds 4 in the store changes nothing.
  const int target = StoredLevel(*data, type, carID) + 1;
  return Pay(LevelPrefix(type) + std::to_string(carID), target, carID, static_cast<int>(type), price);
}

bool SelectCarPurchase::Recover() {
  if (!PlayerPrefs::HasKey(kJournalKey)) return false;
  GameCore::GameGoldManager* money = GameCore::Game::GoldManager();
  // The note stays, so a later call can still finish the purchase.
  if (!money) return false;
  const std::string text = PlayerPrefs::GetString(kJournalKey, "");
  // The last argument turns exceptions off: text that does not parse gives a discarded value,
  // which is not an object and so counts as unreadable.
  const nlohmann::json note = nlohmann::json::parse(text, nullptr, false);
  // Parts from -1 (a car) to 3 pass. A missing part reads as -2 and fails, as does a missing or
  // empty key.
  const bool readable = note.is_object() && note.value("key", std::string()).size() > 0 &&
                        note.value("part", -2) >= kCarPart && note.value("part", -2) <= 3;
  if (!readable) {
    GameCore::Message::Warning("SelectCarPurchase: an unreadable purchase note \"" + text + "\" was dropped");
    PlayerPrefs::DeleteKey(kJournalKey);
    return false;
  }
  const int carID = note.value("car", 0), part = note.value("part", kCarPart), price = note.value("price", 0);
  // The item is settled first, then the gold. With goldBefore 500 and a price of 200, a loaded
  // balance of 500 is charged down to 300, while a balance of 300 is left alone.
  Apply(carID, part, note.value("key", std::string()), note.value("target", 1));
  // The balance still the one before: the spending never reached the file.
  if (price > 0 && money->Gold() == note.value("goldBefore", -1)) money->UseCoin(price);
  // As in Pay, a failed write keeps the note for the next start.
  if (BalanceOnDisk()) {
    PlayerPrefs::DeleteKey(kJournalKey);
    PlayerPrefs::Save();
  }
  GameCore::Message::Log("A purchase of " + std::to_string(price) + " gold was finished after a restart");
  return true;
}

}  // namespace GameCode
