#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// What a fair player owns when a level starts: the gold the earlier levels paid, spent in
// the garage as a simple player would spend it. The level check drives with this, so a
// level is proven with the car a player can have there, not with a maxed one.
//
// Payout: each level, played once, pays 200 gold per mascot of the table's count (what
// the result screen counts for a full tally); coins are not counted, so the figure stays
// on the safe side. The walk is deterministic: the table alone decides it.
//
// Spending, after each level's payout: the cheapest next upgrade of the car in use (ties
// go to engine, suspension, body, turbine in that order) while the gold covers it; once
// that car is fully upgraded, the gold is saved for the next car of `carOrder`, which is
// bought and driven from then on.
class FairGarage {
 public:
  static constexpr int kGoldPerMascot = 200;
  enum Part { Engine = 0, Hang = 1, Body = 2, Turbine = 3 };

  struct Car {
    int id = 0;
    int price = 0;  // unlock gold; 0 means owned from the start
    // Per part: the gold to go from level L to L + 1 at index L - 1; its size is the
    // part's highest level - 1.
    std::array<std::vector<int>, 4> upgradeCost;
    std::vector<int> hpByHangLevel;  // full HP at suspension level L at index L - 1
  };

  struct Choice {
    int car = 0;
    std::array<int, 4> parts{1, 1, 1, 1};  // engine, suspension, body, turbine levels
    int goldEarned = 0;                    // paid by the levels before this one
    int goldLeft = 0;                      // in the purse after shopping
    int fullHp = 0;                        // the car's HP at its suspension level
  };

  // The cars of the car tables ("AllPlayerCarData" rows and "CarUnlockConfig" prices);
  // false with the reason when a table lacks what the walk needs.
  static bool ReadCars(const nlohmann::json& carData, const nlohmann::json& unlocks, std::vector<Car>& cars,
                       std::string* error);

  // One choice per level, for levels whose table mascot counts are `mascotCounts` in play
  // order. `carOrder` lists the cars a player buys in turn; its first car is driven first.
  static std::vector<Choice> Walk(const std::vector<int>& mascotCounts, const std::vector<Car>& cars,
                                  const std::vector<int>& carOrder);

  // "E3 H2 B2 T1"
  static std::string PartsText(const std::array<int, 4>& parts);
};
