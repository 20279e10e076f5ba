/*
 * Shows the result of an endless run and enters it in that map's ranking. Open takes the run's
 * figures once, and Sequence plays them out: best and distance, gold, mascots, then the buttons. A
 * tap meanwhile makes the base class stop the routine and call Show, which puts up the end state
 * directly. Both paths finish in RankingStep, where _rankingDone lets just the first call since
 * Open through. Close then ends what is still running and hands back the mascot icons.
 */
#include "screens/UIPanel_EnelessSettle.h"

#include <algorithm>
#include <cmath>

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
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "monetization/BaseAdsManager.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_EnelessSettle, "GameCode.UIPanel_EnelessSettle", GameCore::UILayer::High);

namespace {

using GameCore::Game;

constexpr const char* kSuffix = "M";

// Null when there is no data manager or the id is not an endless map; callers then skip the best
// distance and the ranking.
const EndLessLevelInfo* EndlessRecord(int id) {
  GameDataManager* data = GameDataManager::GetInstance();
  if (!data) return nullptr;
  auto it = data->AllEndessLevelDict().find(id);
  return it == data->AllEndessLevelDict().end() ? nullptr : &it->second;
}

}  // namespace

void UIPanel_EnelessSettle::Awake() {
  // Has to come first: it fills the row lists that SetRow looks up below, and without them no
  // ranking row would be written.
  UIPanel_GameResult::Awake();
  Engine::GameObject& root = *gameObject();
  Btn_Return = Find<Engine::Button>(root, "Buttons/Btn_Return");
  Btn_DoubleGold = Find<Engine::Button>(root, "Buttons/Btn_DoubleGold");
  _goldRoot = root.FindChild("Gold");
  Text_GoldNum = Find<Engine::Text>(root, "Gold/Text_GoldNum");
  Text_Time = Find<Engine::Text>(root, "Time/Text_Time");
  Text_Best = Find<Engine::Text>(root, "Best/Text_Best");
  _rankRoot = root.FindChild("NewRecord");
  // The base class adds each mascot's gold to _goldText, so it must refer to this label.
  _goldText = Text_GoldNum;
  if (Btn_Return) Btn_Return->onClick.AddListener([this] { OnClick_Btn_Return(); });
  if (Btn_DoubleGold) Btn_DoubleGold->onClick.AddListener([this] { ViewAD(); });
  if (const EndLessLevelInfo* info = EndlessRecord(CurrentLevel()))
    if (GameDataManager* data = GameDataManager::GetInstance()) {
      auto [list, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, true);
      // Stops one row short, because row kRankRows is kept for the current run.
      for (int i = 0; i < kRankRows - 1 && i < static_cast<int>(list.size()); ++i)
        SetRow(i + 1, list[static_cast<size_t>(i)].first, list[static_cast<size_t>(i)].second, kSuffix);
    }
}

void UIPanel_EnelessSettle::Start() {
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

void UIPanel_EnelessSettle::Open() {
  UIBasePanel::Open();
  // The end of a replay goes no further: the game state stays as it is and no best distance or
  // ranking is written.
  if (EndOfReplay()) return;
  SetShown(_rankRoot.get(), false);
  LevelController* level = LevelController::Instance();
  LevelManager* levels = Game::LevelManager();
  _max = levels ? levels->CurLevelMascotCount() : 0;
  _collected = std::min(level ? level->LevelGatherMascotCount() : 0, _max);
  // A map without mascots shows no mascot row at all, rather than an empty one.
  SetShown(gameObject()->FindChild("MascotLabel"), _max > 0);
  _rankingDone = false;
  PlayerCarController* car = level ? level->PlayerCar() : nullptr;
  // The cast drops the fraction, so x = 812.9 counts as 812. Without a car the distance is 0.
  _distance = car ? static_cast<int>(car->transform()->position().x) : 0;
  if (Text_GoldNum) Text_GoldNum->text = "0";
  if (PlayerManager* players = Game::PlayerManager()) players->SetIsSupperStart(false);
  if (::GameManager* manager = Game::GameManager()) manager->GameState = E_GameState::GameState_Succee;
  BeginSequence(Sequence(_collected, _max));
}

Engine::Routine UIPanel_EnelessSettle::Sequence(int cur, int max) {
  SetShown(_goldRoot.get(), false);
  SetShown(_mascotRoot.get(), false);
  SetShown(_goldEffect.get(), false);
  SetShown(_rankEffect.get(), false);
  SetShown(Btn_Return.get(), false);
  ShowReplayButton(false);
  if (Btn_DoubleGold) {
    // Close may have cut the pulse off at any size between 1 and 1.1, so the scale is reset once
    // no tween can change it.
    Engine::Tweens::Kill(Btn_DoubleGold->transform());
    Btn_DoubleGold->transform()->SetLocalScale(Engine::Vector3::one());
    SetShown(Btn_DoubleGold.get(), false);
  }
  const int d = _distance;
  if (const EndLessLevelInfo* info = EndlessRecord(CurrentLevel())) {
    // The best distance is kept whether or not the ranking changes.
    const std::string key = "EndlessLevel_" + std::to_string(info->LevelID) + "_MaxDistance";
    // Stored ahead of the first wait, so skipping the counts does not pass it over. With 640 kept
    // and d = 812, 812 is saved and the label below, which reads the key again, shows 812M.
    if (Engine::PlayerPrefs::GetInt(key, 0) < d) {
      Engine::PlayerPrefs::SetInt(key, d);
      Engine::PlayerPrefs::Save();
    }
    if (Text_Best) Text_Best->text = std::to_string(Engine::PlayerPrefs::GetInt(key, 0)) + kSuffix;
  }
  SetRow(kRankRows, static_cast<float>(d), PlayerFlagIndex(), kSuffix);
  co_await UpdateText(Text_Time, 0, d, 1);
  if (Text_Time) Text_Time->text = std::to_string(d) + kSuffix;
  if (const EndLessLevelInfo* info = EndlessRecord(CurrentLevel()))
    if (GameDataManager* data = GameDataManager::GetInstance()) {
      auto [stored, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, true);
      std::vector<RankEntry> rows;
      for (auto& [value, flag] : stored) rows.push_back({value, flag});
      WriteRows(rows, self, kSuffix, true);
    }
  LevelController* level = LevelController::Instance();
  const int total = level ? level->LevelGatherGoldCount() : 0;
  // The mascots' share is held back, since UpdateMascot adds kGoldPerMascot for each one. If that
  // were 10, a total of 120 with 3 mascots would count to 90 here and then rise to 120.
  const int gold = std::max(0, total - cur * kGoldPerMascot);
  SetShown(_goldRoot.get(), true);
  co_await UpdateText(Text_GoldNum, 0, gold, 1);

  if (max > 0) co_await UpdateMascot(cur, max);

  OfferDoubleGold(Btn_DoubleGold.get(), gold, true);
  co_await Engine::WaitForSeconds{1};
  SetShown(Btn_Return.get(), true);
  ShowReplayButton(true);
  RankingStep();
  isAnimationProgress = false;
}

void UIPanel_EnelessSettle::RankingStep() {
  if (_rankingDone) return;
  // Set before the checks, so a call that finds no data or no improvement also uses up the turn.
  _rankingDone = true;
  GameDataManager* data = GameDataManager::GetInstance();
  const EndLessLevelInfo* info = EndlessRecord(CurrentLevel());
  if (!data || !info) return;
  auto [stored, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, true);
  std::vector<RankEntry> list;
  for (auto& [value, flag] : stored) list.push_back({value, flag});
  if (list.empty()) return;
  const float d = static_cast<float>(_distance);
  // Farther is better.
  if (self < 0 || self >= static_cast<int>(list.size())) {
    // The player has no row yet, so the run must beat the last one, which it replaces; the list is
    // taken as ordered best first. With 900, 700, 500 and d = 812, 500 goes, the sort gives 900,
    // 812, 700 and self becomes 1.
    if (!(list.back().value < d)) return;
    list.back() = {d, PlayerFlagIndex()};
  } else {
    if (!(list[static_cast<size_t>(self)].value < d)) return;
    list[static_cast<size_t>(self)].value = d;
  }
  self = SortAndFindSelf(list, d, true);
  WriteRows(list, self, kSuffix, true);
  PlaceRankEffect(self);
  SetShown(_rankRoot.get(), true);
  GameDataManager::RankingList save;
  for (const RankEntry& e : list) save.emplace_back(e.value, e.flag);
  data->SaveRankingData(CurrentLevel(), save, self, true);
}

void UIPanel_EnelessSettle::Show() {
  LevelController* level = LevelController::Instance();
  const int gold = level ? level->LevelGatherGoldCount() : 0;
  OfferDoubleGold(Btn_DoubleGold.get(), gold, false);
  SetShown(Btn_Return.get(), true);
  ShowReplayButton(true);
  SetShown(_goldRoot.get(), true);
  if (Text_GoldNum) Text_GoldNum->text = std::to_string(gold);
  if (_max > 0) ShowCollectedMascots(_collected, _max);
  if (Text_Time) Text_Time->text = std::to_string(_distance) + kSuffix;
  RankingStep();
  Invoke("ShowBack", 1, [this] { ShowBack(); });
}

void UIPanel_EnelessSettle::ShowBack() { SetShown(Btn_Return.get(), true); }

void UIPanel_EnelessSettle::Close() {
  UIBasePanel::Close();
  RecycleCompleteEffect();
  StopSequence();
  // Show leaves a delayed ShowBack pending, which must not fire on a closed panel.
  CancelInvoke();
  if (Btn_DoubleGold) Engine::Tweens::Kill(Btn_DoubleGold->transform());
  RecycleAllMascots();
  // UpdateMascot scrolls on from wherever the view stands, so the next opening needs it back at
  // the first icon.
  if (_mascotScroll) _mascotScroll->SetHorizontalNormalizedPosition(0);
}

void UIPanel_EnelessSettle::Update() {
  UIPanel_GameResult::Update();
  if (Engine::Application::isDebugBuild() && Engine::Input::GetKeyDown(Engine::KeyCode::W)) {
    if (GameCore::GameUIManager* ui = Game::UIManager()) {
      // W also counts as a key press for the base Update above, so a sequence still running is
      // skipped to its end before the panel reopens.
      ui->ClosePanel<UIPanel_EnelessSettle>();
      ui->OpenPanel<UIPanel_EnelessSettle>();
    }
  }
}

void UIPanel_EnelessSettle::OnClick_Btn_Return() {
  if (GameAudioManager* audio = Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_EnelessSettle>();
  Game::ExitLevle();
}

void UIPanel_EnelessSettle::ViewAD() {
  BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
  if (!ads) {
    GameCore::UIMsg::ShowToast(kNoAd);
    return;
  }
  // The reward can arrive after the panel is gone, so the callback holds a Ref and tests it
  // instead of using this.
  Engine::Ref<UIPanel_EnelessSettle> self = this;
  ads->ShowRewardAds(RewardType::DoubleMoney, [self] {
    if (!self) return;
    // The amount is read from the label, so the button may appear only once the count is over. At
    // 120, AddGold gets 120 and the label runs on to 240.
    const int amount = ReadNumber(self->Text_GoldNum.get());
    if (GameCore::GameGoldManager* gold = Game::GoldManager()) gold->AddGold(amount, GameCore::AwardType::Levle);
    self->StartPart(self->UpdateText(self->Text_GoldNum, amount, 2 * amount, 1));
    SetShown(self->Btn_DoubleGold.get(), false);
  });
}

}  // namespace GameCode
