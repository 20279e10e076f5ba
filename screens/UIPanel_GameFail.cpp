/*
 * Shows the result of a failed run and leads on to a retry, a super start or the way out. Open
 * marks the run as failed, writes the stored ranking without changing it and starts Sequence,
 * which counts gold and mascots before it reveals the buttons. A tap during the count goes through
 * the base class to Show instead, and both paths share RevealBadgeAndButtons. The super start
 * choice travels to the next run as a flag on the player manager.
 */
#include "screens/UIPanel_GameFail.h"

#include <algorithm>

#include "config/GameDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "audio/GameAudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "monetization/BaseAdsManager.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"
#include "ui/UITransition.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_GameFail, "GameCode.UIPanel_GameFail", GameCore::UILayer::Middle);

namespace {

using GameCore::Game;

constexpr const char* kSuffix = "S";

}  // namespace

void UIPanel_GameFail::Awake() {
  UIPanel_GameResult::Awake();
  Engine::GameObject& root = *gameObject();
  Btn_Return = Find<Engine::Button>(root, "Buttons/Btn_Return");
  Btn_TryAgain = Find<Engine::Button>(root, "Buttons/Btn_TryAgain");
  Btn_SuperStart = Find<Engine::Button>(root, "Buttons/Btn_SuperStart");
  Text_Gold = Find<Engine::Text>(root, "Gold/Text_Gold");
  // Lets the mascot count in the base class carry on from this label's number.
  _goldText = Text_Gold;
  if (Btn_TryAgain) Btn_TryAgain->onClick.AddListener([this] { OnClickBtn_TryAgain(); });
  if (Btn_Return) Btn_Return->onClick.AddListener([this] { OnClickBtn_Return(); });
  if (Btn_SuperStart) Btn_SuperStart->onClick.AddListener([this] { OnClickBtn_SuperStart(); });
}

void UIPanel_GameFail::Open() {
  UIBasePanel::Open();
  if (EndOfReplay()) return;
  // Clears a super start chosen for the run just lost, so that a plain retry does not inherit it.
  if (PlayerManager* players = Game::PlayerManager()) players->SetIsSupperStart(false);
  LevelController* level = LevelController::Instance();
  LevelManager* levels = Game::LevelManager();
  if (Text_Gold) Text_Gold->text = std::to_string(level ? level->LevelGatherGoldCount() : 0);
  if (::GameManager* manager = Game::GameManager()) manager->GameState = E_GameState::GameState_Fail;
  if (levels) levels->EndLevelTimer(CurrentLevel(), false);
  // A failed run does not enter the ranking; the player's own row, if any, is marked.
  SetShown(_rankEffect.get(), false);
  _selfIndex = -1;
  GameDataManager* data = GameDataManager::GetInstance();
  if (const LevelInfo* info = LevelRecord(CurrentLevel()); data && info) {
    auto [stored, self] = data->GetRankingData(CurrentLevel(), info->LevelRankingList, info->RankingPlayerFlag, false);
    std::vector<RankEntry> rows;
    for (auto& [value, flag] : stored) rows.push_back({value, flag});
    WriteRows(rows, self, kSuffix, true);
    // Only rows 1 to kRankRows - 1 show stored entries. A player placed below them gets -1 and no
    // highlight, which would otherwise land on the current run's row.
    _selfIndex = self >= 0 && self < kRankRows - 1 ? self : -1;
    if (_selfIndex >= 0) PlaceRankEffect(_selfIndex);
  }
  _max = levels ? levels->CurLevelMascotCount() : 0;
  _collected = std::min(level ? level->LevelGatherMascotCount() : 0, _max);
  BeginSequence(Sequence(_collected, _max));
}

Engine::Routine UIPanel_GameFail::Sequence(int cur, int max) {
  SetShown(_mascotRoot.get(), false);
  SetShown(_goldEffect.get(), false);
  SetShown(_rankEffect.get(), false);
  SetShown(Btn_Return.get(), false);
  SetShown(Btn_TryAgain.get(), false);
  SetShown(Btn_SuperStart.get(), false);
  ShowReplayButton(false);
  if (Btn_SuperStart) {
    Engine::Tweens::Kill(Btn_SuperStart->transform());
    Btn_SuperStart->transform()->SetLocalScale(Engine::Vector3::one());
  }
  // Made transparent, not inactive, so that the fade in RevealBadgeAndButtons has something to
  // bring up.
  if (_6) GameCore::UITransition::Group(*_6->gameObject()).alpha = 0;
  SetRow(kRankRows, 0, PlayerFlagIndex(), kSuffix);
  // SetRow is called for the flag; the zero it writes would read as a time, so the dashes replace
  // it.
  if (Engine::Text* row6 = RankTime(kRankRows)) row6->text = "--";

  LevelController* level = LevelController::Instance();
  const int total = level ? level->LevelGatherGoldCount() : 0;
  // Holds back the gold that UpdateMascot is about to add icon by icon; the floor keeps a small
  // total from starting below 0.
  const int gold = std::max(0, total - cur * kGoldPerMascot);
  co_await UpdateText(Text_Gold, 0, gold, 1);

  // Also runs with max at 0, when it does no more than show the mascot area.
  co_await UpdateMascot(cur, max);

  RevealBadgeAndButtons(true);
  // The highlight was hidden when the sequence began, so it is placed again here.
  if (_selfIndex >= 0) PlaceRankEffect(_selfIndex);
  isAnimationProgress = false;
}

void UIPanel_GameFail::RevealBadgeAndButtons(bool animate) {
  if (_6) {
    Engine::CanvasGroup& group = GameCore::UITransition::Group(*_6->gameObject());
    if (animate) {
      GameCore::UITransition::FadeGroup(group, 1, 0.5f);
      // Starts at one and a half times its size and settles to 1 in the same half second as the
      // fade.
      _6->SetLocalScale(Engine::Vector3(1.5f, 1.5f, 1));
      Engine::Tweens::Scale(_6.get(), 1.0f, 0.5f);
    } else {
      group.alpha = 1;
      _6->SetLocalScale(Engine::Vector3::one());
    }
  }
  SetShown(Btn_SuperStart.get(), true);
  Pulse(Btn_SuperStart.get());
  SetShown(Btn_Return.get(), true);
  SetShown(Btn_TryAgain.get(), true);
  ShowReplayButton(true);
}

void UIPanel_GameFail::Show() {
  LevelController* level = LevelController::Instance();
  // The full total goes up at once, because no mascot count follows to add the rest.
  if (Text_Gold) Text_Gold->text = std::to_string(level ? level->LevelGatherGoldCount() : 0);
  ShowCollectedMascots(_collected, _max);
  RevealBadgeAndButtons(false);
  if (_selfIndex >= 0) PlaceRankEffect(_selfIndex);
}

void UIPanel_GameFail::Close() {
  UIBasePanel::Close();
  StopSequence();
  // The pulse loops without end, so nothing else would stop it once the panel is closed.
  if (Btn_SuperStart) Engine::Tweens::Kill(Btn_SuperStart->transform());
  RecycleAllMascots();
  if (_mascotScroll) _mascotScroll->SetHorizontalNormalizedPosition(0);
}

void UIPanel_GameFail::OnClickBtn_TryAgain() {
  if (GameAudioManager* audio = Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_GameFail>();
  Game::ReStartLevel();
}

void UIPanel_GameFail::OnClickBtn_Return() {
  if (GameAudioManager* audio = Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->ClosePanel<UIPanel_GameFail>();
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
  Game::ExitLevle();
}

void UIPanel_GameFail::OnClickBtn_SuperStart() {
  // Must come before the restart. OnClickBtn_TryAgain leaves the flag alone, so it is still set
  // when ReStartLevel runs.
  if (PlayerManager* players = Game::PlayerManager()) players->SetIsSupperStart(true);
  OnClickBtn_TryAgain();
}

}  // namespace GameCode
