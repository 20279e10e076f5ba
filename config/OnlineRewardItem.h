#pragma once
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// An online box ("Config/Json/OnlineRewardConfig").
struct OnlineRewardItem {
  // Seconds of online time today at which the box becomes ready.
  int Time = 0;
  int RewardGold = 0;
  int RewardDiamond = 0;
};

struct OnlineRewardData {
  std::vector<OnlineRewardItem> OnlineReward;
};

inline void from_json(const nlohmann::json& j, OnlineRewardItem& v) {
  RequireObject(j);
  ReadField(j, "Time", v.Time);
  ReadField(j, "RewardGold", v.RewardGold);
  ReadField(j, "RewardDiamond", v.RewardDiamond);
}

}  // namespace GameCode
