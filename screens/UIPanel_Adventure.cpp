/*
 * Runs the hub between the main menu and the two kinds of level list. Awake wires the buttons and
 * builds one badge per chapter from the level table; each Open then rereads the profile and the
 * stored distances and repaints those badges. Leaving for a list sets the list panel's LevelMode
 * first and opens it afterwards, so both buttons share one panel.
 */
#include "screens/UIPanel_Adventure.h"

#include <algorithm>

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "monetization/BaseAdsManager.h"
#include "screens/EndlessLevelItem.h"
#include "screens/UIPanel_Main.h"
#include "screens/UPanel_SelectLv.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Adventure, "GameCode.UIPanel_Adventure", GameCore::UILayer::Middle);

namespace {

void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

template <class T>
T* ChildOf(Engine::GameObject& root, const char* path) {
  Engine::GameObject* go = root.FindChild(path);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void UIPanel_Adventure::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  fields("Btn_Level", Btn_Level)("Btn_Adventure", Btn_Adventure)("Txt_levelprogress", Txt_levelprogress)(
      "Txt_Distance", Txt_Distance)("AdventureHint", AdventureHint)("_chapterTemplate", _chapterTemplate);
}

void UIPanel_Adventure::Awake() {
  _btnBack = Child<Engine::Button>("Btn_Back");
  _btnRev = Child<Engine::Button>("Btn_Rev");
  _btnNext = Child<Engine::Button>("Btn_Next");
  if (Btn_Level) Btn_Level->onClick.AddListener([this] { OnClickLevel(); });
  if (Btn_Adventure) Btn_Adventure->onClick.AddListener([this] { OnClickAdventure(); });
  if (_btnBack) _btnBack->onClick.AddListener([this] { OnClickBack(); });
  BuildChapters();
}

// Runs once, from Awake. It appends to _chapters, so a second call would double the badges.
void UIPanel_Adventure::BuildChapters() {
  Engine::GameObject* source = _chapterTemplate.get();
  if (!source) return;
  // The template only serves as the source of the copies; it is hidden, and each copy is switched
  // on by itself.
  source->SetActive(false);
  const auto& levels = GameDataManager::GetInstance()->AllLevelDict();
  if (levels.empty()) return;
  // Uses the highest level id, not the number of levels: ids up to 24 give 24 / 10 + 1 = 3
  // chapters. A gap in the ids therefore does not shift later levels into another chapter.
  const int chapters = levels.rbegin()->first / kLevelsPerChapter + 1;
  for (int i = 0; i < chapters; ++i) {
    Engine::GameObject* badge = Engine::Instantiate(*source, source->transform()->parent());
    badge->SetName("Chapter_" + std::to_string(i + 1));
    badge->SetActive(true);
    if (auto* name = ChildOf<Engine::Text>(*badge, "Txt_Name")) name->text = "Chapter " + std::to_string(i + 1);
    _chapters.push_back(badge);
  }
}

// Each badge shows how many of its levels are open, and a lock until its first one is.
void UIPanel_Adventure::RefreshChapters() {
  const Profile* profile = GameCore::Game::Profile();
  // Without a profile this is 0, which still counts level 0 as open.
  const int unlocked = profile ? profile->UnLockLevel() : 0;
  const auto& levels = GameDataManager::GetInstance()->AllLevelDict();
  for (size_t i = 0; i < _chapters.size(); ++i) {
    Engine::GameObject* badge = _chapters[i].get();
    if (!badge) continue;
    const int first = static_cast<int>(i) * kLevelsPerChapter;
    int total = 0, open = 0;
    // Chapter index 1 covers ids 10 to 19. Only ids present in the table are counted, so a last
    // chapter that is partly filled shows its real total.
    for (auto it = levels.lower_bound(first); it != levels.end() && it->first < first + kLevelsPerChapter; ++it) {
      ++total;
      // The unlocked level itself counts as open: with 12 unlocked, the second chapter has 10, 11
      // and 12 open and reads "3 / 10" when full.
      if (it->first <= unlocked) ++open;
    }
    const bool locked = open == 0;
    // True for the chapter that holds the unlocked level: 12 marks ids 10 to 19.
    const bool current = unlocked >= first && unlocked < first + kLevelsPerChapter;
    if (auto* progress = ChildOf<Engine::Text>(*badge, "Txt_Progress"))
      progress->text = std::to_string(open) + " / " + std::to_string(total);
    SetActive(badge->FindChild("Img_Lock"), locked);
    SetActive(badge->FindChild("Txt_Progress"), !locked);
    SetActive(badge->FindChild("Img_Current"), current);
    if (auto* bg = badge->GetComponent<Engine::Image>())
      bg->color = locked ? Engine::Color{0.24f, 0.27f, 0.33f, 1} : Engine::Color{0.16f, 0.55f, 0.93f, 1};
  }
}

void UIPanel_Adventure::Open() {
  UIBasePanel::Open();
  const Profile* profile = GameCore::Game::Profile();
  if (Txt_levelprogress) Txt_levelprogress->text = "level progress:" + std::to_string(profile ? profile->UnLockLevel() : 0);
  const int maps = static_cast<int>(GameDataManager::GetInstance()->AllEndessLevelDict().size());
  long long distance = 0;
  // Goes by the number of maps, so the endless ids must run from 0 without gaps for each distance
  // to be counted. A map without a record adds 0, and the sum is wider than int because it adds up
  // many int values.
  for (int id = 0; id < maps; ++id) distance += Engine::PlayerPrefs::GetInt(EndlessLevelItem::MaxDistanceKey(id), 0);
  if (Txt_Distance) Txt_Distance->text = std::to_string(distance) + " M";
  SetActive(AdventureHint.get(), Engine::PlayerPrefs::GetInt("IsUnlockNewAdventure", 0) == 1);
  RefreshChapters();
}

void UIPanel_Adventure::PlayButtonSound() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
}

void UIPanel_Adventure::OnClickLevel() {
  PlayButtonSound();
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  ui->ClosePanel<UIPanel_Adventure>();
  // Set before OpenPanel, so the list already knows its mode when it opens.
  ui->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Default;
  ui->OpenPanel<UPanel_SelectLv>();
}

void UIPanel_Adventure::OnClickAdventure() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  ui->ClosePanel<UIPanel_Adventure>();
  PlayButtonSound();
  ui->GetPanel<UPanel_SelectLv>()->LevelMode = E_LevelMode::Endless;
  ui->OpenPanel<UPanel_SelectLv>();
  // Entering the endless maps uses up the hint; the next Open finds 0 and hides it.
  Engine::PlayerPrefs::SetInt("IsUnlockNewAdventure", 0);
}

void UIPanel_Adventure::OnClickBack() {
  PlayButtonSound();
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) {
    ui->ClosePanel<UIPanel_Adventure>();
    ui->OpenPanel<UIPanel_Main>();
  }
  // Asked for after the panels have changed, so the main menu is already open underneath.
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
}

}  // namespace GameCode
