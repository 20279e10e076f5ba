#pragma once
#include "engine/core/Behaviour.h"
#include "framework/EventData.h"
#include "game/AwardType.h"

namespace GameCore {

// The one way to change the gold and diamond balances: each change is saved through the
// profile, announced on the bus with the signed amount, and reported to analytics.
class GameGoldManager : public Engine::Behaviour {
 public:
  // Balances from the profile (0 before it exists).
  int Gold() const;
  int Diamond() const;
  bool IsGoldCanBuy(int targetGold) const { return Gold() >= targetGold; }
  bool IsDiamondCanBuy(int targetDiamond) const { return Diamond() >= targetDiamond; }

  void AddGold(int goldCount, AwardType awardType);
  // No affordability check: callers test IsGoldCanBuy first. The balance floors at 0.
  void UseCoin(int goldCount);
  void AddDiamond(int diamondCount, AwardType awardType);
  void UseDiamond(int diamondCount);

  // "GA:Money_flow" with the currency (itmeType 0 gold, else diamonds), the balance after
  // the change, the direction (1 gain, 0 spend) and the amount.
  void ReportItemChanges(int count, int addorreduce, AwardType awardType, int itmeType);

  // Reused for every raise: listeners copy what they need.
  EventData<int, AwardType> GoldChangeEventData{0, AwardType::Levle};
  EventData<int, AwardType> DiamondChangeEventData{0, AwardType::Levle};

 private:
  // One change of a balance (itmeType 0 gold, else diamonds): saved, announced with the
  // signed amount, reported.
  void Change(int itmeType, int count, bool gain, AwardType awardType, const char* operation);
};

}  // namespace GameCore
