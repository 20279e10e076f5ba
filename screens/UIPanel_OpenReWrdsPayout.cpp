/*
 * Pays a chest reward across two stores, the PlayerPrefs keys that mark a chest as taken and the
 * profile's save file that holds the balances. Pay records the state before the payout in a
 * journal key, applies the mark, adds the money, and drops the key once the profile reports its
 * write finished. Recover reads a leftover key and compares the recorded values with the current
 * ones, to repeat just the parts that did not happen. It therefore has to run before something
 * else changes those balances or marks.
 */
#include "screens/UIPanel_OpenReWrdsPayout.h"

#include <nlohmann/json.hpp>

#include "config/Consts.h"
#include "config/GameDataManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/Profile.h"
#include "rewards/GameRewardManager.h"

namespace GameCode {

using Engine::PlayerPrefs;

namespace {
// The note goes only once the balance it guards is in the save file.
bool BalanceOnDisk() {
  Profile* profile = GameCore::Game::Profile();
  return profile && profile->WaitUntilWritten();
}
}  // namespace

// A null result means the mark has no key to compare, and Recover then skips marking and looks at
// the balances alone.
const char* UIPanel_OpenReWrdsPayout::WatchedKey(RewardMark mark) {
  switch (mark) {
    case RewardMark::OnlineBox: return GameRewardManager::kOnlineCurrentLevel;
    case RewardMark::TimingReceive: return GameRewardManager::kTimingReceiveLevel;
    case RewardMark::LevelChest: return GameRewardManager::kTreasureBox;
    case RewardMark::GatherMascot: return Consts::GatherMascotBaoXiang;
    default: return nullptr;
  }
}

// The defaults matter: a key that was not set yet reads the same before and after a restart, so
// the comparison in Recover still works. The level chest's key holds text, while the others hold
// an integer turned into text, such as 3 into "3".
std::string UIPanel_OpenReWrdsPayout::WatchedValue(RewardMark mark) {
  const char* key = WatchedKey(mark);
  if (!key) return "";
  if (mark == RewardMark::LevelChest) return PlayerPrefs::GetString(key, "-1,-1,-1");
  return std::to_string(PlayerPrefs::GetInt(key, 0));
}

void UIPanel_OpenReWrdsPayout::ApplyMark(RewardMark mark) {
  GameRewardManager* rewards = GameRewardManager::Existing();
  switch (mark) {
    case RewardMark::OnlineBox:
      if (rewards) rewards->OpenOnlineBox();
      PlayerPrefs::SetInt(GameRewardManager::kIsGetNewOnlineBox, 0);
      break;
    case RewardMark::TimingReceive:
      if (rewards) rewards->OpenTimingReceive();
      break;
    case RewardMark::LevelChest:
      if (rewards) rewards->TakeFrontChest();
      PlayerPrefs::SetInt(GameRewardManager::kIsGetNewTreasureBox, 0);
      break;
    case RewardMark::GatherMascot:
      GameDataManager::GetInstance()->GatherMascotBaoXiangUpgrade();
      break;
    default:
      break;
  }
}

void UIPanel_OpenReWrdsPayout::Pay(int gold, int diamond, GameCore::AwardType awardType, RewardMark mark) {
  GameCore::GameGoldManager* money = GameCore::Game::GoldManager();
  // This check comes before the first write, so a failure here leaves neither a note nor a mark
  // behind.
  if (!money) {
    GameCore::Message::Error("UIPanel_OpenReWrdsPayout: the game has no GameGoldManager; the reward stays unpaid and untaken");
    return;
  }
  // The old mark value and balances must be read before ApplyMark and the Add calls below change
  // them.
  nlohmann::json note = {{"mark", static_cast<int>(mark)},     {"before", WatchedValue(mark)},
                         {"gold", gold},                        {"diamond", diamond},
                         {"goldBefore", money->Gold()},         {"diamondBefore", money->Diamond()},
                         {"awardType", static_cast<int>(awardType)}};
  PlayerPrefs::SetString(kJournalKey, note.dump());
  ApplyMark(mark);
  if (gold > 0) money->AddGold(gold, awardType);
  if (diamond > 0) money->AddDiamond(diamond, awardType);
  // Kept while the paid balance may not be on disk yet: the next start checks it.
  if (BalanceOnDisk()) {
    PlayerPrefs::DeleteKey(kJournalKey);
    PlayerPrefs::Save();
  }
  GameCore::Message::Log("Reward paid: " + std::to_string(gold) + " gold, " + std::to_string(diamond) + " diamonds");
}

bool UIPanel_OpenReWrdsPayout::Recover() {
  if (!PlayerPrefs::HasKey(kJournalKey)) return false;
  GameCore::GameGoldManager* money = GameCore::Game::GoldManager();
  if (!money) return false;
  const std::string text = PlayerPrefs::GetString(kJournalKey, "");
  // With false as the last argument, bad text gives a discarded value instead of an exception.
  nlohmann::json note = nlohmann::json::parse(text, nullptr, false);
  if (note.is_discarded() || !note.is_object()) {
    GameCore::Message::Warning("UIPanel_OpenReWrdsPayout: an unreadable payout note \"" + text + "\" was dropped");
    PlayerPrefs::DeleteKey(kJournalKey);
    return false;
  }
  const auto mark = static_cast<RewardMark>(note.value("mark", 0));
  const auto awardType = static_cast<GameCore::AwardType>(note.value("awardType", 1));
  const int gold = note.value("gold", 0), diamond = note.value("diamond", 0);
  // Each half is done again only if it has not happened: the marked key still holds its
  // old value, the balance is still the one before.
  if (WatchedKey(mark) && WatchedValue(mark) == note.value("before", std::string())) ApplyMark(mark);
  // With 100 gold due and 500 before, a balance of 500 is paid and one of 600 is left alone. A
  // note without the old balance falls back to -1, which no balance of zero or more matches.
  if (gold > 0 && money->Gold() == note.value("goldBefore", -1)) money->AddGold(gold, awardType);
  if (diamond > 0 && money->Diamond() == note.value("diamondBefore", -1)) money->AddDiamond(diamond, awardType);
  // The note stays, so a later call can compare again; the result is still true because a payout
  // was found.
  if (!BalanceOnDisk()) return true;
  PlayerPrefs::DeleteKey(kJournalKey);
  PlayerPrefs::Save();
  GameCore::Message::Log("Reward paid after a restart: " + std::to_string(gold) + " gold, " + std::to_string(diamond) +
                         " diamonds");
  return true;
}

}  // namespace GameCode
