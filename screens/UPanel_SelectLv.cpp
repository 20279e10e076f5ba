/*
 * Runs the level chooser in one of two layouts, picked by LevelMode on each opening. Awake
 * connects the buttons, loads the story backgrounds and makes the endless cards; Open then shows
 * either the story list or the cards and fills in what belongs to it. In story mode _selectIndex
 * is the shared state: opening, scrolling and the arrow buttons set it, and it indexes _levelIds,
 * from which the chapter heading is worked out. EnterGame uses none of this state: it checks the
 * chosen id and hands it to the garage panel.
 */
#include "screens/UPanel_SelectLv.h"

#include <algorithm>

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "monetization/BaseAdsManager.h"
#include "rewards/GameRewardManager.h"
#include "screens/EndlessLevelItem.h"
#include "screens/LvChildCell.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_Main.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/UIPanel_SelectCar.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"
#include "ui/UINavigation.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UPanel_SelectLv, "GameCode.UPanel_SelectLv", GameCore::UILayer::Middle);

namespace {

// Level ids are counted from 0, so ids 0 to 9 form the first chapter, shown as levels 1 to 10.
constexpr int kLevelsPerChapter = 10;

// Accepts null and writes only on a change. RefreshMascot comes through here from Update, so an
// unchanged object is not switched again each frame.
void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

// Keeps the same rule for text: null is accepted and an equal string is not assigned again.
void SetText(Engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

}  // namespace

void UPanel_SelectLv::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  // These strings are the keys of the fields set in the template, odd spellings included, so a key
  // has to change together with the template.
  fields("_levelScrollView", _levelScrollView)("mascot", mascot)("Txt_totalMascotCount", Txt_totalMascotCount)(
      "Img_Baoxiang", Img_Baoxiang)("Img_BaoxiangMask", Img_BaoxiangMask)("_endlessParent", _endlessParent)(
      "Btn_GoMain", Btn_GoMain)("_endlessItemPrefab", _endlessItemPrefab)("AdventureHint", AdventureHint)(
      "AdventurGoldHint", AdventurGoldHint)("TreasureBoxHint", TreasureBoxHint)("Txt_GoldCountHint",
                                                                              Txt_GoldCountHint);
}

const std::map<int, LevelInfo>& UPanel_SelectLv::AllLevelData() const {
  return GameDataManager::GetInstance()->AllLevelDict();
}

Engine::Sprite* UPanel_SelectLv::LevelBg(int levelId) const {
  // Uses find rather than indexing, so asking for an unknown id gives null and adds no empty
  // entry.
  auto it = AllLevleBgDict.find(levelId);
  return it == AllLevleBgDict.end() ? nullptr : it->second.get();
}

void UPanel_SelectLv::Awake() {
  _btnChapter = Child<Engine::Button>("Btn_Chapter");
  _btnRev = Child<Engine::Button>("Btn_Rev");
  _btnNext = Child<Engine::Button>("Btn_Next");
  _txtChapter = Child<Engine::Text>("Top/Txt_Chapter");
  _navigation = GetComponent<GameCore::UINavigation>();
  if (_btnChapter) _btnChapter->onClick.AddListener([this] { OnClickChapter(); });
  if (_btnRev) _btnRev->onClick.AddListener([this] { OnClickRev(); });
  if (_btnNext) _btnNext->onClick.AddListener([this] { OnClickNext(); });
  if (Img_Baoxiang) Img_Baoxiang->onClick.AddListener([this] { OnClickBaoxiang(); });
  if (Btn_GoMain) Btn_GoMain->onClick.AddListener([this] { OnClickGoMain(); });

  for (const auto& [id, info] : AllLevelData()) {
    if (AllLevleBgDict.count(id)) continue;
    AllLevleBgDict[id] = Engine::Resources::Load<Engine::Sprite>(info.BgImgPath);
  }

  if (Engine::ScrollList* list = _levelScrollView.get()) {
    // Scrolling to another level arrives here, so the arrow buttons step on from the level the
    // player scrolled to.
    list->onSelectionChanged.AddListener([this](int index) {
      _selectIndex = index;
      RefreshChapter();
    });
    // Passes each cell its offset so that it can place itself; cells without an LvChildCell are
    // left alone.
    list->SetPositionCallback([](Engine::GameObject& cell, int, float offset) {
      if (auto* child = cell.GetComponent<LvChildCell>()) child->SetPosition(offset);
    });
  }

  // The endless cards are made once, in table order.
  Engine::Transform* cards = _endlessParent && _endlessParent->transform()->childCount() > 0
                                 ? _endlessParent->transform()->GetChild(0)
                                 : nullptr;
  if (_endlessItemPrefab && cards) {
    // The template is switched off so that it does not show as a card itself, which is why each
    // clone is switched on explicitly.
    _endlessItemPrefab->SetActive(false);
    for (const auto& [id, info] : GameDataManager::GetInstance()->AllEndessLevelDict()) {
      Engine::GameObject* card = Engine::Instantiate(*_endlessItemPrefab, cards);
      card->SetActive(true);
      auto* item = card->GetComponent<EndlessLevelItem>();
      if (!item) continue;
      item->Init(id);
      // Table order is kept here too, so the front of this list is the card Open selects first.
      _endLessLevelList.push_back(item);
    }
  } else {
    GameCore::Message::Warning("UPanel_SelectLv: no endless card template or card area");
  }
}

void UPanel_SelectLv::Open() {
  UIBasePanel::Open();
  // None counts as story mode; every other mode, Boss included, takes the endless layout below.
  if (LevelMode == E_LevelMode::None || LevelMode == E_LevelMode::Default) {
    SetActive(_endlessParent ? _endlessParent->gameObject() : nullptr, false);
    SetActive(_levelScrollView ? _levelScrollView->gameObject() : nullptr, true);
    SetActive(mascot.get(), true);
    SetActive(_btnRev ? _btnRev->gameObject() : nullptr, true);
    SetActive(_btnNext ? _btnNext->gameObject() : nullptr, true);
    FillLevelList();
    RefreshMascot();
    SetActive(AdventureHint.get(), Engine::PlayerPrefs::GetInt("IsUnlockNewAdventure", 0) == 1);
    // Either stored flag is enough to show the hint. The reward manager is asked only when both
    // are unset, and only if it already exists.
    bool chestReady = Engine::PlayerPrefs::GetInt(GameRewardManager::kIsGetNewTreasureBox, 0) == 1 ||
                      Engine::PlayerPrefs::GetInt(GameRewardManager::kIsGetNewOnlineBox, 0) == 1;
    if (!chestReady)
      if (GameRewardManager* rewards = GameRewardManager::Existing()) chestReady = rewards->IsCanGetTimeQuantumReward;
    SetActive(TreasureBoxHint.get(), chestReady);
    // Comes after FillLevelList, which has just set _selectIndex to the level the list opens on.
    if (_navigation && _levelScrollView) _navigation->SelectInList(_levelScrollView.get(), _selectIndex);
  } else {
    SetActive(_endlessParent ? _endlessParent->gameObject() : nullptr, true);
    for (auto& card : _endLessLevelList)
      if (card) card->Show();
    SetActive(_levelScrollView ? _levelScrollView->gameObject() : nullptr, false);
    SetActive(mascot.get(), false);
    SetActive(_btnRev ? _btnRev->gameObject() : nullptr, false);
    SetActive(_btnNext ? _btnNext->gameObject() : nullptr, false);
    if (_endlessParent) _endlessParent->SetHorizontalNormalizedPosition(0);
    SetActive(AdventureHint.get(), false);
    // RefreshChapter returns early in Endless and Boss mode, so a late selection event from the
    // hidden list cannot overwrite this heading.
    SetText(_txtChapter.get(), "Endless roads");
    if (_navigation && !_endLessLevelList.empty() && _endLessLevelList.front())
      _navigation->Select(_endLessLevelList.front()->Button());
  }
}

void UPanel_SelectLv::FillLevelList() {
  _levelIds.clear();
  // The map is walked in ascending id order, which the search below and the last level number in
  // RefreshChapter both rely on.
  for (const auto& [id, info] : AllLevelData()) _levelIds.push_back(id);
  // The stored progress may run past a shorter table: the list opens on its last level.
  const int unlocked = GameCore::Game::Profile() ? GameCore::Game::Profile()->UnLockLevel() : 0;
  _selectIndex = 0;
  // The last id not above the progress wins: with ids 0 to 19, progress 7 selects index 7 and
  // progress 30 selects index 19. If no id qualifies, index 0 stays.
  for (size_t i = 0; i < _levelIds.size(); ++i)
    if (_levelIds[i] <= unlocked) _selectIndex = static_cast<int>(i);
  if (Engine::ScrollList* list = _levelScrollView.get()) {
    // Each item's text is its level id; the cells read it.
    std::vector<std::string> items;
    for (int id : _levelIds) items.push_back(std::to_string(id));
    list->SetItems(std::move(items));
    list->Refresh();
  }
  SelectCell(_selectIndex);
}

void UPanel_SelectLv::SelectCell(int index) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound.
  if (_levelIds.empty()) return;
  _selectIndex = std::clamp(index, 0, static_cast<int>(_levelIds.size()) - 1);
  if (Engine::ScrollList* list = _levelScrollView.get()) {
    list->ScrollToIndex(_selectIndex);
    list->Select(_selectIndex, false);
  }
  // Called directly, so the heading does not depend on the list reporting this selection.
  RefreshChapter();
}

void UPanel_SelectLv::RefreshChapter() {
  // Leaves the heading alone when there are no levels, or when the endless layout has set its own.
  if (_levelIds.empty() || LevelMode == E_LevelMode::Endless || LevelMode == E_LevelMode::Boss) return;
  const int id = _levelIds[static_cast<size_t>(std::clamp(_selectIndex, 0, static_cast<int>(_levelIds.size()) - 1))];
  const int chapter = id / kLevelsPerChapter;
  const int first = chapter * kLevelsPerChapter + 1;
  // Cuts the last chapter short at the end of the table. With ids 0 to 24, id 20 gives chapter
  // index 2, first 21 and last min(30, 25), so it reads "Chapter 3  -  Levels 21-25"; id 9 still
  // belongs to "Levels 1-10".
  const int last = std::min(first + kLevelsPerChapter - 1, _levelIds.back() + 1);
  SetText(_txtChapter.get(),
          "Chapter " + std::to_string(chapter + 1) + "  -  Levels " + std::to_string(first) + "-" + std::to_string(last));
}

void UPanel_SelectLv::RefreshMascot() {
  GameDataManager* data = GameDataManager::GetInstance();
  _totalMascotCount = data->CurLevelGatherMaxMascot();
  // A goal of -1 means no collection goal is left. The current count is not read then, so the
  // chest code below tests for -1 again before comparing the two.
  if (_totalMascotCount == -1) {
    SetText(Txt_totalMascotCount.get(), "已完成所有收集奖励");
  } else {
    _curMascotCount = data->GetCurGatherMascotCount();
    SetText(Txt_totalMascotCount.get(), std::string(_curMascotCount < _totalMascotCount ? "<color=red>" : "<color=black>") +
                                            std::to_string(_curMascotCount) + "</color> / <color=black>" +
                                            std::to_string(_totalMascotCount) + "</color>");
  }
  const LevelBaoXiangInfo* row = data->GetCurLevelMascotBaoXiangInfo();
  if (row && _totalMascotCount != -1) {
    // With a goal of 5, a count of 3 shows a red 3 and the mask; a count of 5 shows a black 5, the
    // chest button and the gold hint.
    const bool reached = _curMascotCount >= _totalMascotCount;
    SetActive(Img_Baoxiang ? Img_Baoxiang->gameObject() : nullptr, reached);
    SetActive(AdventurGoldHint.get(), reached);
    SetActive(Img_BaoxiangMask ? Img_BaoxiangMask->gameObject() : nullptr, !reached);
    SetText(Txt_GoldCountHint.get(), std::to_string(row->AwardGold));
  } else {
    SetActive(Img_Baoxiang ? Img_Baoxiang->gameObject() : nullptr, false);
    SetActive(AdventurGoldHint.get(), false);
    SetActive(Img_BaoxiangMask ? Img_BaoxiangMask->gameObject() : nullptr, true);
  }
}

void UPanel_SelectLv::Update() {
  // The chest screen pays over this one; the counter follows as soon as it has.
  if (mascot && mascot->activeSelf()) RefreshMascot();
}

void UPanel_SelectLv::PlayButtonSound() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
}

void UPanel_SelectLv::OnClickChapter() {
  PlayButtonSound();
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) {
    ui->OpenPanel<UIPanel_Adventure>();
    // The chooser closes last, after the adventure panel has been opened over it.
    ui->ClosePanel<UPanel_SelectLv>();
  }
}

void UPanel_SelectLv::OnClickRev() {
  PlayButtonSound();
  SelectCell(std::max(0, _selectIndex - 1));
  // Focus moves to the list item unless this arrow button has it, so a keyboard player can keep
  // pressing the button to step through levels.
  if (_navigation && _levelScrollView && _navigation->Current() != _btnRev.get())
    _navigation->SelectInList(_levelScrollView.get(), _selectIndex);
}

void UPanel_SelectLv::OnClickNext() {
  PlayButtonSound();
  // Stops at the last level. With no levels this passes -1, which SelectCell drops at its empty
  // check.
  SelectCell(std::min(static_cast<int>(_levelIds.size()) - 1, _selectIndex + 1));
  if (_navigation && _levelScrollView && _navigation->Current() != _btnNext.get())
    _navigation->SelectInList(_levelScrollView.get(), _selectIndex);
}

void UPanel_SelectLv::OnClickBaoxiang() {
  PlayButtonSound();
  GameDataManager* data = GameDataManager::GetInstance();
  // The goal is checked again at the click instead of relying on the button being hidden.
  const LevelBaoXiangInfo* row = data->GetCurLevelMascotBaoXiangInfo();
  // Only a reached goal pays; the stage moves on when the chest screen has paid it.
  if (!row || data->GetCurGatherMascotCount() < data->CurLevelGatherMaxMascot()) return;
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (UIPanel_OpenReWrds* screen = ui ? ui->OpenPanel<UIPanel_OpenReWrds>() : nullptr) {
    // The reward row and its mark are set before Show, and nothing is shown if the screen could
    // not be opened.
    screen->SetData(*row, RewardMark::GatherMascot);
    screen->Show(Img_Baoxiang ? Img_Baoxiang->GetComponent<Engine::Image>() : nullptr);
  }
  RefreshMascot();
}

void UPanel_SelectLv::OnClickGoMain() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) {
    ui->ClosePanel<UPanel_SelectLv>();
    ui->OpenPanel<UIPanel_Main>();
  }
  // Runs after the panel change and touches no member of the closed panel; without an ads manager
  // it is skipped.
  if (BaseAdsManager::INSTANCE) BaseAdsManager::INSTANCE->ShowNormalInterstitial();
}

void UPanel_SelectLv::EnterGame(int id, bool isEndless) {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  // Looks up the scene name in the table that matches the mode. The count test guards at(), which
  // throws for a missing id; an unknown id gives an empty name instead.
  const std::string scene = isEndless ? (GameDataManager::GetInstance()->AllEndessLevelDict().count(id)
                                             ? GameDataManager::GetInstance()->AllEndessLevelDict().at(id).LevelName
                                             : std::string())
                                      : (GameDataManager::GetInstance()->AllLevelDict().count(id)
                                             ? GameDataManager::GetInstance()->AllLevelDict().at(id).LevelName
                                             : std::string());
  // An empty name or a scene outside the build ends here with a toast, before any panel closes, so
  // the player stays on the chooser.
  if (scene.empty() || Engine::SceneManager::BuildIndexOf(scene) < 0) {
    GameCore::Message::Warning("UPanel_SelectLv: " + std::string(isEndless ? "endless map " : "level ") +
                               std::to_string(id) + " has no scene in the build");
    GameCore::UIMsg::ShowToast(std::string(isEndless ? "This road" : "This level") + " is not ready yet", 1);
    return;
  }
  if (!ui) return;
  ui->ClosePanel<UPanel_SelectLv>();
  // The garage receives both id and mode, since the same id can stand for a story level or an
  // endless map.
  if (UIPanel_SelectCar* garage = ui->OpenPanel<UIPanel_SelectCar>()) garage->BeginEnterGame(id, isEndless);
}

}  // namespace GameCode
