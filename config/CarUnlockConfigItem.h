#pragma once
#include <string>
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// A car's price ("Config/Json/CarUnlockConfig").
struct CarUnlockConfigItem {
  int CarID = 0;
  // Replaced at load by the stored unlock; the car-select screen sets it on a purchase.
  bool Unlock = false;
  std::string CarName;
  // 0: free and always unlocked.
  int UnlockGold = 0;
};

struct CarUnlockConfigRoot {
  std::vector<CarUnlockConfigItem> CarUnlockConfig;
};

inline void from_json(const nlohmann::json& j, CarUnlockConfigItem& v) {
  RequireObject(j);
  ReadField(j, "CarID", v.CarID);
  ReadField(j, "Unlock", v.Unlock);
  ReadField(j, "CarName", v.CarName);
  ReadField(j, "UnlockGold", v.UnlockGold);
}

}  // namespace GameCode
