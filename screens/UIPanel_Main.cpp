/*
 * Runs the main menu: the ways into a level, the garage, adventures and settings, the balances,
 * the moving road and the reward chests. Awake finds the children and wires the buttons, Start
 * subscribes to balance changes, and Open rewrites what may have changed while the menu was
 * closed. Balances then follow events, while chest pictures and countdowns are read from
 * GameRewardManager each frame. New level chests take a detour: CheckIsNewTreasureBox marks them
 * in _arriving, which keeps the refresh away from their slots until ObtainLvBoxRoutine has flown
 * them in.
 */
#include "screens/UIPanel_Main.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "audio/GameAudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/Message.h"
#include "game/E_GameState.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"
#include "monetization/BaseAdsManager.h"
#include "ui/UIShow_FadeToOne.h"
#include "rewards/GameRewardManager.h"
#include "screens/UIPanel_Adventure.h"
#include "screens/UIPanel_OpenReWrds.h"
#include "screens/UIPanel_SelectCar.h"
#include "screens/UIPanel_Seting.h"
#include "engine/core/Routine.h"
#include "framework/TimeTool.h"
#include "rewards/GoldTweenPool.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Main, "GameCode.UIPanel_Main", GameCore::UILayer::Low);

namespace {

// Texts are laid out again only when their string changes, so the per-frame refresh
// costs a comparison.
void SetText(Engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

// Countdowns as "mm:ss": the menu's font has no full-width colon.
std::string CoolTimeText(int seconds) {
  std::string text = GameCore::TimeTool::GetCoolTime(seconds);
  const std::string wide = "\xEF\xBC\x9A";
  // The wide colon takes three bytes and is replaced by one. The next search starts at the same
  // place, which now holds a plain colon and cannot match again, so the loop ends.
  for (size_t at = text.find(wide); at != std::string::npos; at = text.find(wide, at)) text.replace(at, wide.size(), ":");
  return text;
}

void SetActive(Engine::GameObject* go, bool active) {
  // Switches only on a real change, so the refreshes in Update do not set the same state again
  // every frame.
  if (go && go->activeSelf() != active) go->SetActive(active);
}

void Listen(Engine::Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

}  // namespace

void UIPanel_Main::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  fields("img_Car", img_Car)("_goldPoolController", _goldPoolController)("_diamondPoolController",
                                                                          _diamondPoolController)(
      "_LvBoxPoolController", _LvBoxPoolController)("_allTreasureBoxLevelSpriteDict", _allTreasureBoxLevelSpriteDict)(
      "scrollSpeed", scrollSpeed);
}

void UIPanel_Main::Awake() {
  // Must come first: Listen passes over a null button, so a handler wired before the lookup would
  // be lost without any sign.
  FindChildren();
  Listen(_btnStartGame.get(), [this] { OnClickStartGame(); });
  Listen(_btnFlushed.get(), [this] { OnClickCar(); });
  Listen(_btnCar.get(), [this] { OnClickCar(); });
  Listen(_btnZhangjie.get(), [this] { OnClickAdventure(); });
  // The tab bar's adventure tab leads where the adventure button does.
  Listen(_btnAdventure.get(), [this] { OnClickAdventure(); });
  Listen(_btnSet.get(), [this] { OnClickSet(); });
  Listen(_btnHome.get(), [this] { OnClickSoundOnly(); });
  Listen(_btnHead.get(), [this] { OnClickSoundOnly(); });
  Listen(_btnWelfare.get(), [this] { OnClickOnlineChest(); });
  Listen(_btnTranslation.get(), [this] { OnClickTimedChest(); });
  Listen(_btnWelfareTime[0].get(), [this] { OnClickFrontChest(); });
  Listen(_btnWelfareTime[1].get(), [this] { OnClickBackChest(1); });
  Listen(_btnWelfareTime[2].get(), [this] { OnClickBackChest(2); });
}

void UIPanel_Main::FindChildren() {
  _btnStartGame = Child<Engine::Button>("Btn_StartGame");
  _txtLevel = Child<Engine::Text>("Btn_StartGame/Txt_Level");
  _btnFlushed = Child<Engine::Button>("Btn_Flushed");
  _btnHome = Child<Engine::Button>("bg_Menu/bg/Btn_Home");
  _btnCar = Child<Engine::Button>("bg_Menu/bg/Btn_Car");
  _btnAdventure = Child<Engine::Button>("bg_Menu/bg/Btn_Adventure");
  _btnHead = Child<Engine::Button>("left_Up/Btn_Head");
  _goldNum = Child<Engine::Text>("left_Up/Gold/Num");
  _imgGold = Child<Engine::Transform>("left_Up/Gold/Img_Gold");
  _diamondNum = Child<Engine::Text>("left_Up/Diamond/Num");
  _btnTranslation = Child<Engine::Button>("left_Up/Btn_Translation");
  _btnTranslationTime = Child<Engine::Text>("left_Up/Btn_Translation/Text_Time");
  _translationHint = Child<Engine::GameObject>("left_Up/Btn_Translation/Hint");
  _btnWelfare = Child<Engine::Button>("left_Up/Btn_Welfare");
  _textWelfareTimeLeftUp = Child<Engine::Text>("left_Up/Btn_Welfare/Text_Msg");
  _welfareHintUp = Child<Engine::GameObject>("left_Up/Btn_Welfare/Hint");
  // Slot 0 is the front chest, which alone has the countdown, hint and open marks looked up below;
  // slots 1 and 2 wait behind it. The same index is used for TreasureBoxs(), _arriving and
  // _imgLvBaoxiangShow, so the order must match.
  const char* slots[3] = {"left_Down/Btn_WelfareTime", "left_Down/Btn_WelfareTime_1", "left_Down/Btn_WelfareTime_2"};
  for (int i = 0; i < 3; ++i) {
    _btnWelfareTime[i] = Child<Engine::Button>(slots[i]);
    _imgLvBaoxiang[i] = Child<Engine::Image>(std::string(slots[i]) + "/Img_BaoXiang");
  }
  _textWelfareTime = Child<Engine::Text>("left_Down/Btn_WelfareTime/Text_Time");
  _welfareHint = Child<Engine::GameObject>("left_Down/Btn_WelfareTime/Img_BaoXiang/Hint");
  _imgWelfareOpenNow = Child<Engine::GameObject>("left_Down/Btn_WelfareTime/Img_Open_One");
  _imaPlayOne = Child<Engine::GameObject>("left_Down/Btn_WelfareTime/Ima_Play_One");
  const char* tiles[3] = {"BG/Bg1", "BG/Bg2", "BG/Bg3"};
  for (int i = 0; i < 3; ++i) _bg[i] = Child<Engine::RectTransform>(tiles[i]);
  _btnSet = Child<Engine::Button>("Btn_Set");
  _btnZhangjie = Child<Engine::Button>("Btn_Zhangjie");
  _zhangjieHint = Child<Engine::GameObject>("Btn_Zhangjie/Hint");
  _obtainLvBox = Child<Engine::GameObject>("obtainLvBox");
  _obtainLvBoxBg = Child<Engine::GameObject>("obtainLvBox/bg");
  const char* boxes[3] = {"obtainLvBox/mask/BoxPool/Box1", "obtainLvBox/mask/BoxPool/Box2",
                          "obtainLvBox/mask/BoxPool/Box3"};
  for (int i = 0; i < 3; ++i) _imgLvBaoxiangShow[i] = Child<Engine::Image>(boxes[i]);
  // img_Car may already be set through the field bound in Describe; the lookup by name is only the
  // fallback.
  if (!img_Car) img_Car = Child<Engine::Transform>("Img_Car");
  // Keyed by child order, which ShowSelectedCar compares with the car id: the third child is the
  // picture of car 2. Reordering the children changes which car is shown.
  _imgWheels.clear();
  if (Engine::Transform* cars = img_Car.get())
    for (int i = 0; i < cars->childCount(); ++i) _imgWheels[i] = cars->GetChild(i)->gameObject();
}

void UIPanel_Main::Start() {
  ShowSelectedCar();
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::Game::GoldBalanceChange, GameCore::EventCallback::Bind(this, &UIPanel_Main::OnGoldChange));
    bus->Register(EventKey::Game::DiamondBalanceChange,
                  GameCore::EventCallback::Bind(this, &UIPanel_Main::OnDiamondChange));
    // Set only when there was an event system to register with, so OnDestroy does not try to undo
    // a registration that was not made.
    _registered = true;
  }
}

void UIPanel_Main::OnDestroy() {
  if (!_registered) return;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    // Names the same events, object and methods as Start. A callback added there needs its
    // counterpart here, or the bus would keep one bound to a destroyed panel.
    bus->UnRegister(EventKey::Game::GoldBalanceChange, GameCore::EventCallback::Bind(this, &UIPanel_Main::OnGoldChange));
    bus->UnRegister(EventKey::Game::DiamondBalanceChange,
                    GameCore::EventCallback::Bind(this, &UIPanel_Main::OnDiamondChange));
  }
}

void UIPanel_Main::OnGoldChange(GameCore::IBaseEventData*) { WriteBalances(); }
void UIPanel_Main::OnDiamondChange(GameCore::IBaseEventData*) { WriteBalances(); }

// Reads both balances from the gold manager and not from the event, so one method serves both
// events and Open. Without a manager both figures show 0.
void UIPanel_Main::WriteBalances() {
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  SetText(_goldNum.get(), std::to_string(gold ? gold->Gold() : 0));
  SetText(_diamondNum.get(), std::to_string(gold ? gold->Diamond() : 0));
}

void UIPanel_Main::ShowSelectedCar() {
  // -1 matches no child index, so without a player manager every car picture is hidden.
  int id = -1;
  if (PlayerManager* players = GameCore::Game::PlayerManager()) id = players->CurSelectPlayerCarID();
  for (auto& [key, picture] : _imgWheels) SetActive(picture.get(), key == id);
}

int UIPanel_Main::LevelToStart() {
  const GameCode::Profile* profile = GameCore::Game::Profile();
  int level = profile ? profile->UnLockLevel() : 0;
  // The stored level may run past a shorter table (it is capped at the largest level
  // count): the button plays, and shows, the last level the table has.
  const auto& levels = GameDataManager::GetInstance()->AllLevelDict();
  // With a table of levels 0 to 9, a stored 12 gives 9. An empty table is left out because it has
  // no first or last entry to read; the stored level is then used, but not below 0.
  if (!levels.empty()) level = std::clamp(level, levels.begin()->first, levels.rbegin()->first);
  return std::max(level, 0);
}

void UIPanel_Main::Open() {
  UIBasePanel::Open();
  ShowSelectedCar();
  SetActive(_welfareHint.get(), false);
  SetActive(_obtainLvBox.get(), false);
  SetActive(_zhangjieHint.get(), false);
  WriteBalances();
  // The car takes the local position of the first tile's first child. The count is tested before
  // that child is read, and without one the car stays where it is.
  if (img_Car && _bg[0] && _bg[0]->transform()->childCount() > 0)
    img_Car->SetLocalPosition(_bg[0]->transform()->GetChild(0)->localPosition());
  if (::GameManager* manager = GameCore::Game::GameManager()) manager->GameState = E_GameState::GameState_Ready;
  SetText(_textWelfareTimeLeftUp.get(), "");
  SetText(_btnTranslationTime.get(), "");
  // Runs while the flags for new chests are still set, so a chest not yet announced is passed over
  // here. CheckIsNewTreasureBox below then moves those flags into _arriving.
  RefreshChestPictures();
  RefreshFrontChest();
  // Levels count from 0 in the code and from 1 on the button: level 4 reads "Level 5".
  SetText(_txtLevel.get(), "Level " + std::to_string(LevelToStart() + 1));
  // Chests won since the menu last looked fly into their slots.
  CheckIsNewTreasureBox();
  // A new player is walked through the menu once.
  if (Profile* profile = GameCore::Game::Profile(); profile && profile->IsShowMainMenuGuid())
    if (GuidanceManager* guidance = GameCore::Game::GuidanceManager()) guidance->ShowGameGuidPanel(GuidType::MainMenu);
}

void UIPanel_Main::Update() {
  // Unscaled time keeps the road and wheels moving even when the game's time scale is 0.
  const float dt = Engine::Time::unscaledDeltaTime();
  ScrollBackground(dt);
  RefreshChestPictures();
  RefreshFrontChest();
  RefreshOnlineChest();
  RefreshTimedChest();
}

void UIPanel_Main::ScrollBackground(float dt) {
  if (!_bg[0] || !_bg[1] || !_bg[2]) return;
  const float step = scrollSpeed * dt;
  // All tiles move before the wrap below looks at them, so a tile is set against a neighbour that
  // already has this frame's position and no gap of one step appears.
  for (auto& tile : _bg) {
    Engine::Vector2 p = tile->anchoredPosition();
    tile->SetAnchoredPosition({p.x - step, p.y});
  }
  // A tile that has left on the left joins the end of the tile it follows.
  for (int i = 0; i < 3; ++i) {
    Engine::RectTransform* tile = _bg[i].get();
    const float width = tile->sizeDelta().x;
    // A tile 1000 wide stays until its x reaches -1500. It then goes behind the tile named in
    // _bgFollows, at that tile's x plus its width: 500 and 1000 give 1500. Measuring from the
    // neighbour, not from a fixed spot, keeps the overshoot of a slow frame out of the seam.
    if (tile->anchoredPosition().x > -width * 1.5f) continue;
    Engine::RectTransform* before = _bg[_bgFollows[i]].get();
    tile->SetAnchoredPosition({before->anchoredPosition().x + before->sizeDelta().x, tile->anchoredPosition().y});
  }
  // The wheels roll with the road.
  if (Engine::Transform* cars = img_Car.get()) {
    for (int i = 0; i < cars->childCount(); ++i) {
      Engine::Transform* car = cars->GetChild(i);
      // Only the visible car is worked on. Each of its children is turned as a wheel, so a child
      // added for another purpose would spin too.
      if (!car->gameObject()->activeSelf()) continue;
      for (int w = 0; w < car->childCount(); ++w) {
        Engine::Transform* wheel = car->GetChild(w);
        const float radius = 72;
        // Distance over radius gives radians, and 57.29578 turns them into degrees: a step of 7.2
        // units on a radius of 72 is 0.1 radian, about 5.73 degrees. Using the road's own step
        // keeps the wheels from sliding when scrollSpeed changes.
        wheel->SetLocalEulerZ(wheel->localEulerAngles().z - step / radius * 57.29578f);
      }
    }
  }
}

Engine::Button* UIPanel_Main::Btn_WelfareTime(int slot) const {
  // A slot outside 0 to 2 gives null instead of reading past the array.
  return slot >= 0 && slot < 3 ? _btnWelfareTime[slot].get() : nullptr;
}
Engine::Image* UIPanel_Main::Img_LvBaoxiang(int slot) const {
  return slot >= 0 && slot < 3 ? _imgLvBaoxiang[slot].get() : nullptr;
}
Engine::GameObject* UIPanel_Main::Img_WelfareOpenNow() const { return _imgWelfareOpenNow.get(); }

void UIPanel_Main::PlayButtonSound() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
}

void UIPanel_Main::OnClickSoundOnly() { PlayButtonSound(); }

void UIPanel_Main::OnClickStartGame() {
  PlayButtonSound();
  // The same method writes the number on the button, so the level started is the one shown.
  const int level = LevelToStart();
  // A level whose scene is missing from the build would leave the player on an empty
  // screen once the menu closes: stay here and say so.
  const auto& levels = GameDataManager::GetInstance()->AllLevelDict();
  auto found = levels.find(level);
  if (found == levels.end() || Engine::SceneManager::BuildIndexOf(found->second.LevelName) < 0) {
    GameCore::Message::Warning("UIPanel_Main: level " + std::to_string(level) + " has no scene in the build");
    Toast("Level " + std::to_string(level + 1) + " is not ready yet");
    return;
  }
  // The level starts from the garage, with the car picked there.
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  ui->ClosePanel<UIPanel_Main>();
  // The level is handed over counted from 0; only the texts add 1.
  if (UIPanel_SelectCar* garage = ui->OpenPanel<UIPanel_SelectCar>()) garage->BeginEnterGame(level, false);
}

void UIPanel_Main::OnClickCar() {
  PlayButtonSound();
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  // The garage also serves as the way into a level. Here it is opened just to look at cars, so the
  // call tells it that no level start is wanted.
  if (UIPanel_SelectCar* garage = ui->OpenPanel<UIPanel_SelectCar>()) garage->CancleEnterGame();
  ui->ClosePanel<UIPanel_Main>();
}

void UIPanel_Main::OnClickAdventure() {
  PlayButtonSound();
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (!ui) return;
  ui->OpenPanel<UIPanel_Adventure>();
  ui->ClosePanel<UIPanel_Main>();
}

void UIPanel_Main::OnClickSet() {
  PlayButtonSound();
  // The settings open on top of the menu, which stays open, unlike with the garage and the
  // adventures.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_Seting>();
}

void UIPanel_Main::Toast(const std::string& message) { GameCore::UIMsg::ShowToast(message, 1); }

void UIPanel_Main::PlayGetGoldAni(Engine::Transform* origin, void*, int goldCount) {
  // The coins fly from `origin` to the gold icon at the top. This is only the animation; the
  // balance itself is not changed here.
  if (GoldTweenPool* pool = _goldPoolController.get()) pool->PlayGetGoldTweenFromUI(origin, _imgGold.get(), goldCount, GetType::Range);
}

void UIPanel_Main::RefreshChestPictures() {
  GameRewardManager* rewards = GameRewardManager::Existing();
  for (int i = 0; i < 3; ++i) {
    Engine::Image* picture = _imgLvBaoxiang[i].get();
    if (!picture) continue;
    const TreasureBoxLevel level = rewards ? rewards->TreasureBoxs()[static_cast<size_t>(i)] : TreasureBoxLevel::None;
    // A chest not yet announced stays hidden until its arrival.
    if (rewards && rewards->IsGetNewTreasureBoxs()[static_cast<size_t>(i)] && level != TreasureBoxLevel::None) continue;
    // Once CheckIsNewTreasureBox has cleared the manager's flag, _arriving does its work: the slot
    // is left as it is until the flight ends.
    if (_arriving[i]) continue;
    Engine::Sprite* sprite = ChestSprite(level);
    // A null sprite hides the picture, which is how a slot without a picture for its level
    // disappears.
    SetActive(picture->gameObject(), sprite != nullptr);
    if (sprite && picture->sprite.get() != sprite) picture->sprite = sprite;
  }
}

Engine::Sprite* UIPanel_Main::ChestSprite(TreasureBoxLevel level) const {
  const int index = static_cast<int>(level);
  // The enum value is the index into the sprite list, so the list must keep the enum's order. A
  // value outside the list gives null and is not read.
  if (index < 0 || index >= static_cast<int>(_allTreasureBoxLevelSpriteDict.size())) return nullptr;
  return _allTreasureBoxLevelSpriteDict[static_cast<size_t>(index)].get();
}

void UIPanel_Main::RefreshFrontChest() {
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  // The started flag is still set once the time is up, so the finished case must be tested before
  // the running one; otherwise "Open" would not appear.
  if (rewards->IsStartTreasureBoxCountDown && rewards->IsCountDownComplete) {
    SetText(_textWelfareTime.get(), "00:00");
    SetActive(_imgWelfareOpenNow.get(), true);
    SetActive(_imaPlayOne.get(), false);
    SetActive(_welfareHint.get(), true);
  } else if (rewards->IsStartTreasureBoxCountDown) {
    SetText(_textWelfareTime.get(), CoolTimeText(rewards->OpenTreasureBoxCountDown));
    SetActive(_imaPlayOne.get(), true);
    SetActive(_imgWelfareOpenNow.get(), false);
  } else {
    // With no countdown started, the open mark shows only if slot 0 holds a chest; a tap then
    // starts the countdown in OnClickFrontChest.
    SetActive(_imgWelfareOpenNow.get(), rewards->TreasureBoxs()[0] != TreasureBoxLevel::None);
    SetText(_textWelfareTime.get(), "");
    SetActive(_welfareHint.get(), false);
  }
}

void UIPanel_Main::RefreshOnlineChest() {
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  const int rows = static_cast<int>(GameDataManager::GetInstance()->OnlineRewardDatas().OnlineReward.size());
  // The level counts through the reward rows: with 5 rows, 0 to 4 are chests still to be had and 5
  // means that all are taken. This is tested first, so the texts below concern an existing row.
  if (rewards->OnlineCurrentLevle >= rows) {
    SetText(_textWelfareTimeLeftUp.get(), "Completed");
    SetActive(_welfareHintUp.get(), false);
  } else if (rewards->OnlineCurrentLevelIsComplete) {
    SetText(_textWelfareTimeLeftUp.get(), "Get!");
    SetActive(_welfareHintUp.get(), true);
  } else {
    SetText(_textWelfareTimeLeftUp.get(), CoolTimeText(rewards->OnlineCurrentLevelCountdown));
    SetActive(_welfareHintUp.get(), false);
  }
}

void UIPanel_Main::RefreshTimedChest() {
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  const auto& rows = GameDataManager::GetInstance()->TimingsRewardDatas().Timings;
  // A negative level also reads as completed, which keeps the index in the last branch within the
  // rows.
  if (rewards->TimingReceiveLevel >= static_cast<int>(rows.size()) || rewards->TimingReceiveLevel < 0) {
    SetText(_btnTranslationTime.get(), "Completed");
    SetActive(_translationHint.get(), false);
  } else if (rewards->IsCanGetTimeQuantumReward) {
    SetText(_btnTranslationTime.get(), "Get!");
    SetActive(_translationHint.get(), true);
  } else {
    const auto& row = rows[static_cast<size_t>(rewards->TimingReceiveLevel)];
    // Whole hours only: a row from 12 to 14 reads "12:00 - 14:00".
    SetText(_btnTranslationTime.get(), std::to_string(row.StartHour) + ":00 - " + std::to_string(row.EndHour) + ":00");
    SetActive(_translationHint.get(), false);
  }
}

UIPanel_OpenReWrds* UIPanel_Main::OpenChestScreen() {
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  return ui ? ui->OpenPanel<UIPanel_OpenReWrds>() : nullptr;
}

// The chest counts as taken only once the chest screen has paid it.
void UIPanel_Main::OnClickOnlineChest() {
  PlayButtonSound();
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  const auto& rows = GameDataManager::GetInstance()->OnlineRewardDatas().OnlineReward;
  const int index = rewards->OnlineCurrentLevle;
  // A level past the last row means there is nothing left to collect, and rows[index] below could
  // not be read.
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  // Ready once today's online time has reached the row's Time: with Time 300, 299 returns and 300
  // goes on. The figures are compared directly, not through the flag that chooses the "Get!" text.
  if (rows[static_cast<size_t>(index)].Time - rewards->ToDayOnlineTime > 0) return;
  if (UIPanel_OpenReWrds* screen = OpenChestScreen()) {
    // SetData comes before Show, so the screen knows which chest and row it stands for when it
    // appears.
    screen->SetData(E_BaoxiangType::Baoxiang_Online, index, RewardMark::OnlineBox);
    screen->Show(_btnWelfare ? _btnWelfare->GetComponent<Engine::Image>() : nullptr);
  }
}

void UIPanel_Main::OnClickTimedChest() {
  PlayButtonSound();
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards || !rewards->IsCanGetTimeQuantumReward) return;
  if (UIPanel_OpenReWrds* screen = OpenChestScreen()) {
    screen->SetData(E_BaoxiangType::Baoxiang_Timer_Open, rewards->TimingReceiveLevel, RewardMark::TimingReceive);
    screen->Show(_btnTranslation ? _btnTranslation->GetComponent<Engine::Image>() : nullptr);
  }
}

// One button with three meanings, matching the states in RefreshFrontChest: the first tap starts
// the countdown, a tap while it runs offers a video, and a tap after it opens the chest. Each tap
// does one of these and no more.
void UIPanel_Main::OnClickFrontChest() {
  PlayButtonSound();
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  if (!rewards->IsStartTreasureBoxCountDown) {
    rewards->StartTreasureBoxCountDown();
    return;
  }
  if (rewards->IsCountDownComplete) {
    const TreasureBoxLevel level = rewards->TreasureBoxs()[0];
    // The finished flag alone does not prove there is a chest, so an empty slot 0 opens no screen
    // and only the pictures are refreshed.
    if (level != TreasureBoxLevel::None) {
      if (UIPanel_OpenReWrds* screen = OpenChestScreen()) {
        screen->SetData(E_BaoxiangType::Baoxiang_OPenLevel, static_cast<int>(level), RewardMark::LevelChest);
        screen->Show(_imgLvBaoxiang[0].get());
      }
    }
    RefreshChestPictures();
    return;
  }
  // Counting down: a rewarded video takes two hours off.
  BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
  if (!ads) {
    Toast("No video available right now");
    return;
  }
  // The callback captures nothing and looks the manager up again, so it does not depend on the
  // menu still being there when the video ends.
  ads->ShowRewardAds(RewardType::GetMoney, [] {
    if (GameRewardManager* r = GameRewardManager::Existing()) r->ViewADReduceCountdown();
  });
}

void UIPanel_Main::OnClickBackChest(int slot) {
  GameRewardManager* rewards = GameRewardManager::Existing();
  // An empty slot returns before the sound, so a tap on it goes unanswered. `slot` is used as an
  // index unchecked; Awake passes only 1 and 2.
  if (!rewards || rewards->TreasureBoxs()[static_cast<size_t>(slot)] == TreasureBoxLevel::None) return;
  PlayButtonSound();
  Toast("Please open the front chest first");
}

void UIPanel_Main::CheckIsNewTreasureBox() {
  GameRewardManager* rewards = GameRewardManager::Existing();
  if (!rewards) return;
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const bool isNew = rewards->IsGetNewTreasureBoxs()[static_cast<size_t>(i)];
    Engine::Image* show = _imgLvBaoxiangShow[i].get();
    if (show) {
      if (isNew)
        if (Engine::Sprite* sprite = ChestSprite(rewards->TreasureBoxs()[static_cast<size_t>(i)])) show->sprite = sprite;
      // The boxes share one announcement, so those without news are switched off, not just left
      // alone: they may still be on from an earlier one.
      SetActive(show->gameObject(), isNew);
    }
    // The mark moves from the manager to the menu: clearing the flag below means a chest is
    // announced once, while _arriving holds its slot back until the flight is over.
    _arriving[i] = isNew;
    any |= isNew;
    rewards->ClearNewTreasureBox(i);
  }
  SetActive(_obtainLvBox.get(), any);
  // One routine flies all new chests together, so it is started after the loop and only when there
  // is at least one.
  if (any) StartCoroutine(ObtainLvBoxRoutine());
}

// Leaves the announcement up for 0.8 s, takes its background away, flies the boxes for 0.5 s, then
// restores everything for the next time. Across both waits _arriving keeps the per-frame refresh
// from showing the chests in their slots too soon.
Engine::Routine UIPanel_Main::ObtainLvBoxRoutine() {
  co_await Engine::WaitForSeconds{0.8f};
  SetActive(_obtainLvBoxBg.get(), false);
  // Each new chest flies from the announcement into its slot.
  std::vector<Engine::Vector3> homes(3);
  for (int i = 0; i < 3; ++i) {
    Engine::Image* box = _imgLvBaoxiangShow[i].get();
    Engine::Image* slot = _imgLvBaoxiang[i].get();
    if (!_arriving[i] || !box || !slot) continue;
    homes[static_cast<size_t>(i)] = box->transform()->localPosition();
    // Shrinks or grows the box to the slot's width: a slot 100 wide and a box 200 wide give 0.5.
    // The lower limit of 1 avoids a division by zero for a box without width.
    const float scale = slot->rectTransform()->rect().width / std::max(1.0f, box->rectTransform()->rect().width);
    Engine::Tweens::Move(box->transform(), slot->transform()->position(), 0.5f);
    Engine::Tweens::Scale(box->transform(), scale, 0.5f);
  }
  // As long as the two tweens above. If their duration changes, this wait must change with it, or
  // the boxes are put back in mid-flight.
  co_await Engine::WaitForSeconds{0.5f};
  for (int i = 0; i < 3; ++i) {
    Engine::Image* box = _imgLvBaoxiangShow[i].get();
    if (_arriving[i] && box) {
      // The tweens left the box on the slot at the slot's size; without this reset the next
      // announcement would begin there.
      box->transform()->SetLocalPosition(homes[static_cast<size_t>(i)]);
      box->transform()->SetLocalScale(Engine::Vector3::one());
    }
    // Must be cleared before the RefreshChestPictures call below, which skips marked slots; with
    // the mark gone, the slot shows its chest as the flying box disappears.
    _arriving[i] = false;
  }
  SetActive(_obtainLvBox.get(), false);
  // The background goes back on while its parent is hidden, so it is ready for the next
  // announcement without being seen now.
  SetActive(_obtainLvBoxBg.get(), true);
  RefreshChestPictures();
}

}  // namespace GameCode
