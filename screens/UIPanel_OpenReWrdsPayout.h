#pragma once
#include <string>

#include "game/AwardType.h"
#include "rewards/RewardMark.h"

namespace GameCode {

// Pays a chest and marks it taken as one step that a kill cannot split. The mark lives
// in the key-value store and the balances in the save file, so a note of the payout
// (what was due, the balances before, the marked key's value before) is written first
// and removed last; a start that finds the note finishes the payout: a reward is never
// lost once marked and never paid twice. The start-up finishes one left half done.
class UIPanel_OpenReWrdsPayout {
 public:
  static constexpr const char* kJournalKey = "RewardPayout";

  static void Pay(int gold, int diamond, GameCore::AwardType awardType, RewardMark mark);
  // Finishes a payout that a kill cut short; needs the profile. True when there was one.
  static bool Recover();

 private:
  static const char* WatchedKey(RewardMark mark);
  static std::string WatchedValue(RewardMark mark);
  static void ApplyMark(RewardMark mark);
};

}  // namespace GameCode
