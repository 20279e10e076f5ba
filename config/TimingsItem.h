#pragma once
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// A time-of-day reward ("Config/Json/TimingReceiveConfig"); also a record of the save file.
struct TimingsItem {
  // Hours of the local day between which the reward can be taken.
  int StartHour = 0;
  int EndHour = 0;
  int Gold = 0;
  int Diamond = 0;
};

struct TimingsRewardData {
  std::vector<TimingsItem> Timings;
};

inline void from_json(const nlohmann::json& j, TimingsItem& v) {
  RequireObject(j);
  ReadField(j, "StartHour", v.StartHour);
  ReadField(j, "EndHour", v.EndHour);
  ReadField(j, "Gold", v.Gold);
  ReadField(j, "Diamond", v.Diamond);
}

}  // namespace GameCode
