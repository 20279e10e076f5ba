/*
 * Runs the level-success screen: Open stores the run's mascots and unlocks, then starts Sequence,
 * a coroutine that counts time, gold and mascots in turn before the buttons appear. A skip goes to
 * Show, which writes the end state at once from _collected, _max, the level's gold and
 * gameSucceedTime. Both ways lead to RankingStep, which _rankingDone limits to one pass per
 * opening. The player leaves by a button or a rewarded video, and Close stops the routines and
 * hands back the mascot icons.
 */
#include "screens/UIPanel_GameSucceeded.h"

#include <algorithm>

#include "config/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "audio/GameAudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/AwardType.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "monetization/BaseAdsManager.h"
#include "rewards/GameRewardManager.h"
#include "screens/UIPanel_GameResultIcon.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"
#include "ui/UIPanelRegistry.h"
#include "ui/UIShow_SizeToOne.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_GameSucceeded, "GameCode.UIPanel_GameSucceeded", GameCore::UILayer::High);

namespace {

using GameCore::Game;

constexpr const char* kSuffix = "S";

}  // namespace

void UIPanel_GameSucceeded::Awake() {
  UIPanel_GameResult::Awake();
  Engine::GameObject& root = *gameObject();
  Btn_Return = Find<Engine::Button>(root, "Buttons/Btn_Return");
  Btn_Next = Find<Engine::Button>(root, "Buttons/Btn_Next");
  Btn_DoubleGold = Find<Engine::Button>(root, "Buttons/Btn_DoubleGold");
  _goldRoot = root.FindChild("Gold");
  Text_GoldNum = Find<Engine::Text>(root, "Gold/Text_GoldNum");
  Text_Time = Find<Engine::Text>(root, "Time/Text_Time");
  _rankRoot = root.FindChild("NewRecord");
  Text_Unlock = Find<Engine::Text>(root, "Text_Unlock");
  // Points the shared icon routine at this screen's gold figure. Without this link the mascots'
  // share would not reach the text that ViewAD later reads.
  _goldText = Text_GoldNum;
  if (Btn_Return) Btn_Return->onClick.AddListener([this] { OnClick_Btn_Return(); });
  if (Btn_Next) Btn_Next->onClick.AddListener([this] { OnClick_Btn_Next(); });
  if (Btn_DoubleGold) Btn_DoubleGold->onClick.AddListener([this] { ViewAD(); });
  // Written once; each opening rewrites them with the run.
  if (const LevelInfo* info = LevelRecord(CurrentLevel())) {
    if (GameDataManager* data = GameDataManager::GetInstance()) {
      auto [list, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, false);
      // The list counts from 0 and the rows from 1. Rows 1 to 5 at most are filled here, because
      // row 6 (kRankRows) is kept for the player; a shorter list ends the loop early.
      for (int i = 0; i < kRankRows - 1 && i < static_cast<int>(list.size()); ++i)
        SetRow(i + 1, list[static_cast<size_t>(i)].first, list[static_cast<size_t>(i)].second, kSuffix);
    }
  }
}

void UIPanel_GameSucceeded::Start() {
  if (Text_GoldNum) Text_GoldNum->text = "0";
  SetShown(_goldRoot.get(), false);
  SetShown(_mascotRoot.get(), false);
  SetShown(_goldEffect.get(), false);
  SetShown(_rankEffect.get(), false);
  if (Btn_DoubleGold) {
    Engine::Tweens::Kill(Btn_DoubleGold->transform());
    SetShown(Btn_DoubleGold.get(), false);
  }
}

void UIPanel_GameSucceeded::Open() {
  UIBasePanel::Open();
  // Must stay ahead of the bookkeeping below: a replay that got past it would store mascots, try
  // to unlock a level and enter the ranking again.
  if (EndOfReplay()) return;
  SetShown(_rankRoot.get(), false);
  LevelController* level = LevelController::Instance();
  LevelManager* levels = Game::LevelManager();
  const int id = CurrentLevel();
  int cur = level ? level->LevelGatherMascotCount() : 0;
  const int max = levels ? levels->CurLevelMascotCount() : 0;
  if (Text_GoldNum) Text_GoldNum->text = "0";
  // Capped by the level's own number before it is stored or counted: 4 gathered of 3 gives 3.
  // Without a level manager max is 0, and so is cur.
  cur = std::min(cur, max);
  _collected = cur;
  _max = max;
  _rankingDone = false;
  if (GameDataManager* data = GameDataManager::GetInstance()) data->UpdateLevelGatherMascotCount(id, cur);

  // False exactly when this run unlocked the next level (which also brings a level chest).
  const bool unlockedNow = levels && !levels->TryUpGradeLevel();
  // Without a level manager unlockedNow is false, so there is neither a chest nor a message.
  if (unlockedNow)
    if (GameRewardManager* rewards = GameRewardManager::Existing()) rewards->GetTreasureBox();
  std::string unlocked = unlockedNow ? "New level unlocked!" : "";

  Profile* profile = Game::Profile();
  GameDataManager* data = GameDataManager::GetInstance();
  if (profile && data) {
    const auto& endless = data->AllEndessLevelDict();
    const int next = profile->UnlockEndlessLevelID();
    auto it = endless.find(next);
    // Endless levels open in id order, at most one per opening of this screen. The id must still
    // be in the table, and the player's level must have reached its UnlockLevel: with UnlockLevel
    // 5, a player at 4 waits, while one at 5 gets it and the stored id moves on by one.
    if (next < static_cast<int>(endless.size()) && it != endless.end() && profile->UnLockLevel() >= it->second.UnlockLevel) {
      profile->SetUnlockEndlessLevelID(next + 1);
      Engine::PlayerPrefs::SetInt("IsUnlockNewAdventure", 1);
      Engine::PlayerPrefs::Save();
      unlocked += unlocked.empty() ? "New adventure unlocked!" : "  New adventure unlocked!";
    }
  }
  if (Text_Unlock) {
    Text_Unlock->text = unlocked;
    SetShown(Text_Unlock.get(), !unlocked.empty());
  }
  // A super start is for one retry: the next cars start as usual.
  if (PlayerManager* players = Game::PlayerManager()) players->SetIsSupperStart(false);
  if (::GameManager* manager = Game::GameManager()) manager->GameState = E_GameState::GameState_Succee;
  BeginSequence(Sequence(cur, max));
  _openedOnce = true;
  if (levels) levels->EndLevelTimer(id, true);
  PlayCompleteEffect();
}

// Counts time for 1 s, gold for 1 s, then the mascots, and holds one more second before the
// buttons appear. Each co_await lets its part finish, so the figures do not run side by side. The
// parts are hidden first because a panel opened again may still show the end state of the last
// run.
Engine::Routine UIPanel_GameSucceeded::Sequence(int cur, int max) {
  SetShown(_goldRoot.get(), false);
  SetShown(_mascotRoot.get(), false);
  SetShown(_goldEffect.get(), false);
  SetShown(_rankEffect.get(), false);
  SetShown(Btn_Return.get(), false);
  SetShown(Btn_Next.get(), false);
  ShowReplayButton(false);
  if (Btn_DoubleGold) {
    // Close kills the pulse wherever it happens to be, so the scale is put back to one before the
    // button is offered again.
    Engine::Tweens::Kill(Btn_DoubleGold->transform());
    Btn_DoubleGold->transform()->SetLocalScale(Engine::Vector3::one());
    SetShown(Btn_DoubleGold.get(), false);
  }
  ReadRankingRows();
  LevelController* level = LevelController::Instance();
  const int total = level ? level->LevelGatherGoldCount() : 0;
  // The total already holds the mascots' gold, so their share is taken out here and counted back
  // in by UpdateMascot: 1000 gold with 3 mascots shows 400 first, then 200 more per icon up to
  // 1000. The floor of 0 covers a total smaller than that share.
  const int gold = std::max(0, total - cur * kGoldPerMascot);
  const int seconds = static_cast<int>(gameSucceedTime);

  co_await UpdateText(Text_Time, 0, seconds, 1);
  if (Text_Time) Text_Time->text += " S";

  SetShown(_goldRoot.get(), true);
  co_await UpdateText(Text_GoldNum, 0, gold, 1);

  co_await UpdateMascot(cur, max);

  SetRow(kRankRows, gameSucceedTime, PlayerFlagIndex(), kSuffix);
  // Looks at the full total, not at `gold`: a run whose gold came from mascots alone still has
  // something to double.
  OfferDoubleGold(Btn_DoubleGold.get(), total, true);
  co_await Engine::WaitForSeconds{1};

  SetShown(Btn_Return.get(), true);
  SetShown(Btn_Next.get(), HasNextLevel());
  ShowReplayButton(true);
  RankingStep();
  // Cleared as the last step, after the ranking is dealt with, so the animation does not count as
  // over too early.
  isAnimationProgress = false;
}

// Shows the stored ranking without entering this run; its time only goes on the player's own row.
// Nothing is compared or saved until RankingStep.
void UIPanel_GameSucceeded::ReadRankingRows() {
  GameDataManager* data = GameDataManager::GetInstance();
  const LevelInfo* info = LevelRecord(CurrentLevel());
  if (!data || !info) return;
  auto [list, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, false);
  SetRow(kRankRows, gameSucceedTime, PlayerFlagIndex(), kSuffix);
  std::vector<RankEntry> rows;
  for (auto& [value, flag] : list) rows.push_back({value, flag});
  WriteRows(rows, self, kSuffix, true);
}

void UIPanel_GameSucceeded::RankingStep() {
  // Sequence and Show can both get here in one opening. Open resets the flag, so the next run is
  // ranked anew.
  if (_rankingDone) return;
  _rankingDone = true;
  GameDataManager* data = GameDataManager::GetInstance();
  const LevelInfo* info = LevelRecord(CurrentLevel());
  if (!data || !info) return;
  auto [stored, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, false);
  std::vector<RankEntry> list;
  for (auto& [value, flag] : stored) list.push_back({value, flag});
  if (list.empty()) return;
  const float t = gameSucceedTime;
  bool changed = false;
  if (self < 0 || self >= static_cast<int>(list.size())) {
    // The player is not listed yet, so the time must beat the last entry, which it then replaces.
    // With 60 last, 55 gets in and 60 does not; the list keeps its length.
    if (t < list.back().value) {
      list.back() = {t, PlayerFlagIndex()};
      self = SortAndFindSelf(list, t, false);
      changed = true;
    }
  } else {
    // Already listed: only a strictly lower time replaces the old one, so the player keeps a
    // single entry. With 50 stored, 48 changes the list, while 50 just marks the existing row.
    const bool better = list[static_cast<size_t>(self)].value > t;
    if (better) {
      list[static_cast<size_t>(self)].value = t;
      self = SortAndFindSelf(list, t, false);
      changed = true;
    } else {
      PlaceRankEffect(self);
    }
  }
  if (!changed) return;
  WriteRows(list, self, kSuffix, true);
  PlaceRankEffect(self);
  SetShown(_rankRoot.get(), true);
  GameDataManager::RankingList save;
  // Copied after the sort, so `self` is the player's index in the very list that is saved.
  for (const RankEntry& e : list) save.emplace_back(e.value, e.flag);
  data->SaveRankingData(CurrentLevel(), save, self, false);
}

// The next level needs a table record as well as the player's progress: on level 4, level 5 must
// exist and UnLockLevel() must be at least 5. After the last level there is no record and Next
// stays hidden.
bool UIPanel_GameSucceeded::HasNextLevel() const {
  Profile* profile = Game::Profile();
  const int next = CurrentLevel() + 1;
  return profile && LevelRecord(next) && profile->UnLockLevel() >= next;
}

void UIPanel_GameSucceeded::Show() {
  LevelController* level = LevelController::Instance();
  const int gold = level ? level->LevelGatherGoldCount() : 0;
  OfferDoubleGold(Btn_DoubleGold.get(), gold, false);
  SetShown(Btn_Return.get(), true);
  SetShown(Btn_Next.get(), HasNextLevel());
  ShowReplayButton(true);
  SetShown(_goldRoot.get(), true);
  // Written whole from the level, because a skip may have stopped the count halfway and ViewAD
  // pays what this text says.
  if (Text_GoldNum) Text_GoldNum->text = std::to_string(gold);
  ShowCollectedMascots(_collected, _max);
  if (Text_Time) Text_Time->text = ValueText(gameSucceedTime, kSuffix);
  SetRow(kRankRows, gameSucceedTime, PlayerFlagIndex(), kSuffix);
  // A skip jumps to the end, and a new best time still counts.
  RankingStep();
  Invoke("ShowBack", 1, [this] { ShowBack(); });
}

void UIPanel_GameSucceeded::ShowBack() { SetShown(Btn_Return.get(), true); }

void UIPanel_GameSucceeded::Close() {
  UIBasePanel::Close();
  RecycleCompleteEffect();
  // Stopped before the icons are recycled below, since a running icon routine would go on working
  // with icons already handed back. CancelInvoke does the same for the ShowBack call that Show
  // delays by a second.
  StopSequence();
  CancelInvoke();
  if (Btn_DoubleGold) Engine::Tweens::Kill(Btn_DoubleGold->transform());
  RecycleAllMascots();
  if (_mascotScroll) _mascotScroll->SetHorizontalNormalizedPosition(0);
}

void UIPanel_GameSucceeded::Update() {
  UIPanel_GameResult::Update();
  // Replays the sequence; a development aid only.
  if (Engine::Application::isDebugBuild() && Engine::Input::GetKeyDown(Engine::KeyCode::W)) {
    if (GameCore::GameUIManager* ui = Game::UIManager()) {
      ui->ClosePanel<UIPanel_GameSucceeded>();
      ui->OpenPanel<UIPanel_GameSucceeded>();
    }
  }
}

void UIPanel_GameSucceeded::OnClick_Btn_Return() {
  if (GameAudioManager* audio = Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_GameSucceeded>();
  Game::ExitLevle();
}

void UIPanel_GameSucceeded::OnClick_Btn_Next() {
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_GameSucceeded>();
  Game::StartNextLevel();
}

void UIPanel_GameSucceeded::ViewAD() {
  BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
  if (!ads) {
    GameCore::UIMsg::ShowToast(kNoAd);
    return;
  }
  // The reward comes later, when the panel may be gone, so the callback holds a Ref and tests it
  // before touching the panel.
  Engine::Ref<UIPanel_GameSucceeded> self = this;
  ads->ShowRewardAds(RewardType::DoubleMoney, [self] {
    if (!self) return;
    // The extra gold is the figure on the screen: a text of "1000" adds 1000.
    const int amount = ReadNumber(self->Text_GoldNum.get());
    if (GameCore::GameGoldManager* gold = Game::GoldManager()) gold->AddGold(amount, GameCore::AwardType::Levle);
    SetShown(self->Btn_DoubleGold.get(), false);
    if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_GameSucceeded>();
    Game::ExitLevle();
  });
}

}  // namespace GameCode
