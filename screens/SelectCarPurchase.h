#pragma once
#include <string>

#include "screens/UpgradeType.h"

namespace GameCode {

// Buying a car or a part level spends gold, kept in the save file, and writes the
// purchase into the key-value store: two stores that a kill could split, losing the gold
// or giving the purchase away. So a note of the purchase (the key, its value after, the
// price and the balance before) goes into the key-value store first and leaves last,
// once the spent balance is on disk; a start that finds the note finishes the purchase.
class SelectCarPurchase {
 public:
  static constexpr const char* kJournalKey = "GaragePurchase";

  // Each spends `price` and makes the purchase, or changes nothing (false) when the game
  // has no currency or car data.
  static bool BuyCar(int carID, int price);
  static bool UpgradePart(int carID, UpgradeType type, int price);
  // Finishes a purchase that a kill cut short; needs the profile and the car tables.
  // True when there was one.
  static bool Recover();

 private:
  // The store key the purchase writes and its value afterwards.
  static bool Pay(const std::string& key, int target, int carID, int part, int price);
  // Writes the purchase; nothing when the key already holds it.
  static void Apply(int carID, int part, const std::string& key, int target);
};

}  // namespace GameCode
