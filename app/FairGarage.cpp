/*
 * Reads the car tables into cars with upgrade costs per part, then replays a fixed shopping policy
 * over the levels' payouts. ReadCars insists on levels that run from 1 without gaps, and Walk
 * relies on this when it uses level - 1 as an index. In Walk, one purse, one car index and one set
 * of part levels are shared by the payout loop and the `shop` step.
 */
#include "app/FairGarage.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace {

// In the order of FairGarage::Part: ReadCars uses one index for the key, for `upgradeCost` and for
// the test against Hang.
constexpr const char* kPartKeys[4] = {"Level_Engine", "Level_Hang", "Level_Body", "Level_Turbine"};

// The rows of a part by level; false when a row lacks its level or price.
bool RowsByLevel(const nlohmann::json& rows, std::map<int, const nlohmann::json*>& out) {
  if (!rows.is_array()) return false;
  for (const nlohmann::json& row : rows) {
    if (!row.is_object() || !row.contains("Level") || !row["Level"].is_number_integer()) return false;
    // The map puts the rows in level order, whatever order the table has; a repeated level keeps
    // its last row. The pointers are good only while the JSON lives.
    out[row["Level"].get<int>()] = &row;
  }
  return true;
}

}  // namespace

bool FairGarage::ReadCars(const nlohmann::json& carData, const nlohmann::json& unlocks, std::vector<Car>& cars,
                          std::string* error) {
  cars.clear();
  if (!carData.is_object() || !carData.contains("AllPlayerCarData") || !carData["AllPlayerCarData"].is_array()) {
    *error = "the car table has no AllPlayerCarData list";
    return false;
  }
  std::map<int, int> prices;
  if (unlocks.is_object() && unlocks.contains("CarUnlockConfig") && unlocks["CarUnlockConfig"].is_array())
    for (const nlohmann::json& row : unlocks["CarUnlockConfig"])
      if (row.is_object() && row.value("CarID", -1) >= 0) prices[row.value("CarID", -1)] = row.value("UnlockGold", 0);
  for (const nlohmann::json& row : carData["AllPlayerCarData"]) {
    Car car;
    car.id = row.is_object() ? row.value("CarID", -1) : -1;
    if (car.id < 0) {
      *error = "a car row has no CarID";
      return false;
    }
    auto price = prices.find(car.id);
    if (price == prices.end()) {
      *error = "car " + std::to_string(car.id) + " has no row in the unlock table";
      return false;
    }
    car.price = price->second;
    for (int part = 0; part < 4; ++part) {
      std::map<int, const nlohmann::json*> levels;
      // The keys are distinct and sorted, so a first level of 1 and a last one equal to the count
      // leave no gap. Levels 1, 2, 4 fail: the last is 4 but the count is 3.
      if (!row.contains(kPartKeys[part]) || !RowsByLevel(row[kPartKeys[part]], levels) || levels.empty() ||
          levels.begin()->first != 1 || levels.rbegin()->first != static_cast<int>(levels.size())) {
        *error = "car " + std::to_string(car.id) + " has no levels 1 to n under " + kPartKeys[part];
        return false;
      }
      for (auto& [level, data] : levels) {
        // A row's gold pays for leaving its level, so the top row's is left out: three levels give
        // two costs, 1 to 2 at index 0 and 2 to 3 at index 1. HP is kept for all three.
        if (level < static_cast<int>(levels.size())) car.upgradeCost[part].push_back(data->value("GoldConsumption", 0));
        if (part == Hang) car.hpByHangLevel.push_back(data->value("HP", 0));
      }
    }
    cars.push_back(std::move(car));
  }
  // Sorted by id, so the fallback to `cars.front()` in Walk takes the lowest id.
  std::sort(cars.begin(), cars.end(), [](const Car& a, const Car& b) { return a.id < b.id; });
  return true;
}

std::vector<FairGarage::Choice> FairGarage::Walk(const std::vector<int>& mascotCounts, const std::vector<Car>& cars,
                                                 const std::vector<int>& carOrder) {
  auto find = [&](int id) -> const Car* {
    for (const Car& car : cars)
      if (car.id == id) return &car;
    return nullptr;
  };
  std::vector<int> order;
  // Ids without a car are dropped here, which is why `find` can be dereferenced unchecked further
  // down.
  for (int id : carOrder)
    if (find(id)) order.push_back(id);
  if (order.empty() && !cars.empty()) order.push_back(cars.front().id);

  std::vector<Choice> out;
  if (order.empty()) return out;
  // The first car is driven at once; its price is never taken from the purse.
  size_t inUse = 0;
  std::array<int, 4> parts{1, 1, 1, 1};
  int purse = 0, earned = 0;

  auto shop = [&] {
    // Each pass raises a part, moves to the next car or returns, so the loop ends even when
    // upgrades are free.
    for (;;) {
      const Car& car = *find(order[inUse]);
      int cheapest = -1;
      for (int part = 0; part < 4; ++part) {
        if (parts[part] > static_cast<int>(car.upgradeCost[part].size())) continue;  // at its top level
        if (cheapest < 0 || car.upgradeCost[part][parts[part] - 1] < car.upgradeCost[cheapest][parts[cheapest] - 1])
          cheapest = part;
      }
      if (cheapest >= 0) {
        const int cost = car.upgradeCost[cheapest][parts[cheapest] - 1];
        // When the cheapest upgrade is out of reach the others are too, so the gold waits for the
        // next payout.
        if (cost > purse) return;
        purse -= cost;
        ++parts[cheapest];
        continue;
      }
      // Fully upgraded: the next car, once the purse covers it.
      if (inUse + 1 >= order.size()) return;
      const Car& next = *find(order[inUse + 1]);
      if (next.price > purse) return;
      purse -= next.price;
      ++inUse;
      // Part levels belong to a car: the new one starts at 1 throughout, and the loop goes on
      // spending what is left on it.
      parts = {1, 1, 1, 1};
    }
  };

  shop();  // a car of price 0 may start with nothing to buy; this keeps the walk uniform
  for (int count : mascotCounts) {
    // Recorded before this level pays, so a choice holds only earlier earnings. With counts 3 and
    // 5, the first shows 0 earned and the second 3 * 200 = 600; if one upgrade at 500 was bought
    // in between, 100 is left.
    Choice choice;
    const Car& car = *find(order[inUse]);
    choice.car = car.id;
    choice.parts = parts;
    choice.goldEarned = earned;
    choice.goldLeft = purse;
    // ReadCars stores one HP per suspension level; the clamp matters for cars filled in another
    // way with a shorter list.
    choice.fullHp = car.hpByHangLevel.empty() ? 0 : car.hpByHangLevel[std::min<size_t>(parts[Hang], car.hpByHangLevel.size()) - 1];
    out.push_back(choice);
    const int pay = std::max(0, count) * kGoldPerMascot;
    earned += pay;
    purse += pay;
    shop();
  }
  return out;
}

std::string FairGarage::PartsText(const std::array<int, 4>& parts) {
  return "E" + std::to_string(parts[0]) + " H" + std::to_string(parts[1]) + " B" + std::to_string(parts[2]) + " T" +
         std::to_string(parts[3]);
}
