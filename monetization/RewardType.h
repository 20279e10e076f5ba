#pragma once
#include <string>

namespace GameCode {

// What a rewarded video is for; the placement text is the ad placement given to analytics.
enum class RewardType {
  Null = 0,
  GetMoney = 1,
  DoubleMoney = 2,
  Upgrade = 3,
  GetSkin = 4,
  Revive = 5,
  SkinProgress = 6,
  Test = 7,
};

// "Get_Money", "Double_Money", ...; empty for Null.
inline std::string RewardTypePlacement(RewardType type) {
  switch (type) {
    case RewardType::GetMoney: return "Get_Money";
    case RewardType::DoubleMoney: return "Double_Money";
    case RewardType::Upgrade: return "Upgrade";
    case RewardType::GetSkin: return "Get_Skin";
    case RewardType::Revive: return "Revive";
    case RewardType::SkinProgress: return "SkinProgress";
    case RewardType::Test: return "Test";
    default: return "";
  }
}

// The member's own name ("DoubleMoney"), as the logs print it.
inline std::string RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::GetMoney: return "GetMoney";
    case RewardType::DoubleMoney: return "DoubleMoney";
    case RewardType::Upgrade: return "Upgrade";
    case RewardType::GetSkin: return "GetSkin";
    case RewardType::Revive: return "Revive";
    case RewardType::SkinProgress: return "SkinProgress";
    case RewardType::Test: return "Test";
    default: return "Null";
  }
}

}  // namespace GameCode
