/*
 * Shows a reward chest flying from a given picture to a marked spot, opening there and giving up
 * its gold and diamonds, then pays them once or twice over. SetData stores the amounts, level and
 * mark that Show and PayOut later read, so it has to run before Show. The flight started by Show
 * leads to ShowReward, which reveals the double button and then the back button. Tween callbacks
 * link these steps and compare a showing number, while _paid holds one showing to a single payout
 * whichever button wins.
 */
#include "screens/UIPanel_OpenReWrds.h"

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "audio/GameAudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "monetization/BaseAdsManager.h"
#include "screens/OpenReWrdsChest.h"
#include "screens/UIPanel_OpenReWrdsPayout.h"
#include "screens/UIPanel_Main.h"
#include "ui/GameUIManager.h"
#include "ui/UIMsg.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_OpenReWrds, "GameCode.UIPanel_OpenReWrds", GameCore::UILayer::High);

namespace {

// Skips a null object and one already in the wanted state, so callers can pass optional children
// straight in.
void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

Engine::GameObject* ObjectOf(Engine::Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

void UIPanel_OpenReWrds::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  fields("_treasureBox", _treasureBox)("_markImage", _markImage)("RewardPositionParent", RewardPositionParent)(
      "_aniMoveTime", _aniMoveTime)("_jumpPower", _jumpPower)("_jumpTime", _jumpTime)("_curve", _curve);
}

// Looks the children up by path, so the paths must match the panel's hierarchy. The listeners are
// added only to buttons that were found.
void UIPanel_OpenReWrds::Awake() {
  Engine::GameObject* root = gameObject();
  _imgOpen = Child<Engine::Transform>("Img_Open");
  _goldNum = Child<Engine::Text>("Img_Gold/bg/Gold_Num");
  _diamondNum = Child<Engine::Text>("Img_Diamond/bg/Diamond_Num");
  _btnBack = Child<Engine::Button>("Btn_Back");
  _btnDouble = Child<Engine::Button>("Btn_Double");
  _imgGold = Child<Engine::GameObject>("Img_Gold");
  _imgDiamond = Child<Engine::GameObject>("Img_Diamond");
  _test = root->FindChild("Test");
  if (_btnBack) _btnBack->onClick.AddListener([this] { OnClickBtn_Back(); });
  if (_btnDouble) _btnDouble->onClick.AddListener([this] { OnClickBtn_Double(); });
}

// Picks the reward row for a chest type and returns the panel so that calls can be chained. A type
// without a case of its own keeps the amounts and level of the previous call.
UIPanel_OpenReWrds* UIPanel_OpenReWrds::SetData(E_BaoxiangType type, int dataIndex, RewardMark mark) {
  const GameDataManager& tables = *GameDataManager::GetInstance();
  // With three rows, indices 0 to 2 pass while -1 and 3 fail.
  auto valid = [dataIndex](const auto& rows) { return dataIndex >= 0 && dataIndex < static_cast<int>(rows.size()); };
  // A row the table lacks pays nothing rather than the chest shown before.
  auto amounts = [this](bool ok, int gold, int diamond) {
    _addGold = ok ? gold : 0;
    _addDiamond = ok ? diamond : 0;
  };
  _type = type;
  _mark = mark;
  switch (type) {
    case E_BaoxiangType::Baoxiang_Online: {
      const auto& rows = tables.OnlineRewardDatas().OnlineReward;
      const bool ok = valid(rows);
      // Arguments are evaluated before amounts runs, so ok must also guard the row access here;
      // otherwise a bad index would read outside the table.
      amounts(ok, ok ? rows[static_cast<size_t>(dataIndex)].RewardGold : 0,
              ok ? rows[static_cast<size_t>(dataIndex)].RewardDiamond : 0);
      _level = 2;
      break;
    }
    case E_BaoxiangType::Baoxiang_Timer_Open:
    case E_BaoxiangType::Baoxiang_Timer_View: {
      const auto& rows = tables.TimingsRewardDatas().Timings;
      // The view shows what was shown before.
      if (type == E_BaoxiangType::Baoxiang_Timer_Open) {
        const bool ok = valid(rows);
        amounts(ok, ok ? rows[static_cast<size_t>(dataIndex)].Gold : 0,
                ok ? rows[static_cast<size_t>(dataIndex)].Diamond : 0);
      }
      _level = 2;
      break;
    }
    case E_BaoxiangType::Baoxiang_OPenLevel: {
      const auto& rows = tables.LevelBaoxiangDatas().LevelBaoxiang;
      // The index is both the table row and the chest level, so index 1 reads the second row and
      // gives skin "2". The level is set even when the row is missing.
      _level = dataIndex;
      const bool ok = valid(rows);
      amounts(ok, ok ? rows[static_cast<size_t>(dataIndex)].Gold : 0,
              ok ? rows[static_cast<size_t>(dataIndex)].Diamond : 0);
      break;
    }
    default:
      break;
  }
  WriteAmounts();
  return this;
}

// Takes the amounts straight from the given record, with no table lookup.
UIPanel_OpenReWrds* UIPanel_OpenReWrds::SetData(const LevelBaoXiangInfo& data, RewardMark mark) {
  _type = E_BaoxiangType::Baoxiang_ZhangJieMascot;
  _mark = mark;
  _addGold = data.AwardGold;
  _addDiamond = data.AwardDiamond;
  WriteAmounts();
  _level = 3;
  return this;
}

void UIPanel_OpenReWrds::WriteAmounts() {
  if (_goldNum) _goldNum->text = "+" + std::to_string(_addGold);
  if (_diamondNum) _diamondNum->text = "+" + std::to_string(_addDiamond);
}

// Levels 0 to 2 count from zero and skins from one, so level 0 becomes "1". Other levels are used
// as they are, which means levels 2 and 3 both give skin "3".
std::string UIPanel_OpenReWrds::Skin() const {
  return _level >= 0 && _level <= 2 ? std::to_string(_level + 1) : std::to_string(_level);
}

// Hides both buttons until ShowReward brings them back; Show itself resets only whether they can
// be pressed.
void UIPanel_OpenReWrds::Open() {
  UIBasePanel::Open();
  SetActive(ObjectOf(_btnDouble.get()), false);
  SetActive(ObjectOf(_btnBack.get()), false);
}

void UIPanel_OpenReWrds::Close() {
  UIBasePanel::Close();
  SetActive(ObjectOf(_treasureBox.get()), false);
  SetActive(_imgGold.get(), false);
  SetActive(_imgDiamond.get(), false);
}

void UIPanel_OpenReWrds::Show(Engine::Image* originImg) {
  // Each showing takes a new number. Callbacks left over from an earlier one still hold the old
  // number and drop out.
  const int serial = ++_showSerial;
  _paid = false;
  _adPending = false;
  if (_btnDouble) _btnDouble->SetInteractable(true);
  if (_btnBack) _btnBack->SetInteractable(true);
  OpenReWrdsChest* chest = _treasureBox.get();
  SetActive(ObjectOf(chest), false);
  SetActive(_imgGold.get(), false);
  SetActive(_imgDiamond.get(), false);
  if (!chest) {
    ShowReward();
    return;
  }
  SetActive(chest->gameObject(), true);
  chest->SetAnimation("1", false);
  // Time scale 0 holds the opening animation still during the flight; it is set to 1 when the
  // chest arrives.
  chest->SetTimeScale(0);
  chest->SetSkin(Skin());
  chest->SetAnimation("1", false);

  auto* rect = dynamic_cast<Engine::RectTransform*>(chest->transform());
  Engine::RectTransform* mark = _markImage.get();
  // Stops tweens of an earlier showing, which would otherwise go on moving or resizing the chest.
  Engine::Tweens::Kill(chest->transform());
  if (rect) Engine::Tweens::Kill(rect);
  // The chest starts with the size and place of the origin picture. Without one it flies from
  // wherever it is.
  if (originImg) {
    if (auto* from = dynamic_cast<Engine::RectTransform*>(originImg->transform())) {
      const Engine::Rect r = from->rect();
      if (rect) rect->SetSizeDelta({r.width, r.height});
    }
    chest->transform()->SetPosition(originImg->transform()->position());
  }
  // With no target or no rectangle to resize there is no flight, so the animation and the reward
  // start at once.
  if (!mark || !rect) {
    chest->SetTimeScale(1);
    ShowReward();
    return;
  }
  const Engine::Rect target = mark->rect();
  Engine::Tweens::Move(chest->transform(), mark->position(), _aniMoveTime);
  // Move and resize last equally long, so the end of the resize also marks the arrival. With
  // _aniMoveTime at 0.5 the reward appears after 0.5 + 0.8 = 1.3 seconds.
  Engine::UITweens::SizeDelta(rect, {target.width, target.height}, _aniMoveTime)
      .OnComplete([self = Engine::Ref<UIPanel_OpenReWrds>(this), serial] {
        if (!self || self->_showSerial != serial) return;
        if (OpenReWrdsChest* c = self->_treasureBox.get()) c->SetTimeScale(1);
        Engine::Tweens::NewSequence()
            .AppendInterval(0.8f)
            .AppendCallback([self, serial] {
              if (self && self->_showSerial == serial) self->ShowReward();
            })
            .SetTarget(self.get());
      });
}

void UIPanel_OpenReWrds::ShowReward() {
  Engine::GameObject* gold = _imgGold.get();
  if (!gold) return;
  const auto ease = static_cast<Engine::Ease>(_curve);
  Engine::Transform* t = gold->transform();
  Engine::Tweens::Kill(t);
  if (_markImage) t->SetPosition(_markImage->position());
  // Starts from nothing in x and y so that the scale tween makes the picture pop out.
  t->SetLocalScale({0, 0, 1});
  SetActive(gold, true);
  Engine::Tweens::Scale(t, 1.0f, _jumpTime).SetEase(ease);
  if (_addDiamond > 0 && _imgDiamond) {
    Engine::Transform* d = _imgDiamond->transform();
    d->SetLocalScale({0, 0, 1});
    SetActive(_imgDiamond.get(), true);
    // Diamonds follow half a jump later: with _jumpTime at 0.4 they grow from 0.2 to 0.6 seconds.
    // A reward without diamonds leaves their picture hidden.
    Engine::Tweens::Scale(d, 1.0f, _jumpTime).SetEase(ease).SetDelay(_jumpTime * 0.5f);
  }
  // Without a reward position to land on, the gold jumps on the spot.
  Engine::Vector3 to = t->position();
  if (RewardPositionParent && RewardPositionParent->childCount() > 0) to = RewardPositionParent->GetChild(0)->position();
  const int serial = _showSerial;
  Engine::Tweens::Jump(t, to, _jumpPower, 1, _jumpTime)
      .SetEase(ease)
      .OnComplete([self = Engine::Ref<UIPanel_OpenReWrds>(this), serial] {
        if (!self || self->_showSerial != serial) return;
        SetActive(ObjectOf(self->_btnDouble.get()), true);
        // The back button comes one second after the double button, so the doubled reward is
        // offered first.
        Engine::Tweens::NewSequence()
            .AppendInterval(1.0f)
            .AppendCallback([self, serial] {
              if (self && self->_showSerial == serial) SetActive(ObjectOf(self->_btnBack.get()), true);
            })
            .SetTarget(self.get());
      });
}

void UIPanel_OpenReWrds::OnClickBtn_Back() {
  if (_paid) return;
  PlaySound(AudioClipType::Button);
  // Members are still read after this call, so closing must not destroy the panel at once. A
  // view-only chest stops at the next check and pays nothing.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<UIPanel_OpenReWrds>();
  if (_type == E_BaoxiangType::Baoxiang_Timer_View) return;
  PayOut(1);
  if (BaseAdsManager* ads = BaseAdsManager::INSTANCE.get()) ads->ShowNormalInterstitial();
}

void UIPanel_OpenReWrds::OnClickBtn_Double() {
  if (_paid || _adPending) return;
  BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
  if (!ads) {
    GameCore::UIMsg::ShowToast("No video available right now");
    return;
  }
  // Until the video pays, Back may still take the single reward; whichever comes first
  // is the one payout of this showing.
  _adPending = true;
  if (_btnDouble) _btnDouble->SetInteractable(false);
  const int serial = _showSerial;
  // The video can end after Back has paid or after another showing has begun; the serial and _paid
  // checks make the callback do nothing then.
  ads->ShowRewardAds(RewardType::DoubleMoney, [self = Engine::Ref<UIPanel_OpenReWrds>(this), serial] {
    if (!self || self->_showSerial != serial || self->_paid) return;
    self->PlaySound(AudioClipType::Button);
    if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<UIPanel_OpenReWrds>();
    self->PayOut(2);
  });
}

void UIPanel_OpenReWrds::PayOut(int times) {
  // Set before anything is paid, so a further click or a late video callback finds the showing
  // settled. Show clears it again.
  _paid = true;
  if (_btnDouble) _btnDouble->SetInteractable(false);
  if (_btnBack) _btnBack->SetInteractable(false);
  // Gold 50 and diamonds 5 with times 2 pay 100 and 10.
  UIPanel_OpenReWrdsPayout::Pay(_addGold * times, _addDiamond * times, GameCore::AwardType::TreasureBox, _mark);
  PlaySound(AudioClipType::GetAward);
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  if (ui && ui->IsActionPanel<UIPanel_Main>()) {
    UIPanel_Main* menu = ui->GetPanel<UIPanel_Main>();
    menu->PlayGetGoldAni(_imgOpen.get(), nullptr, _addGold);
    menu->PlayGetDiamondAni(_imgOpen.get(), nullptr, _addDiamond);
  }
}

void UIPanel_OpenReWrds::PlaySound(AudioClipType clip) {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(clip);
}

void UIPanel_OpenReWrds::Update() {
  // Replays of the opening, for looking at it in development builds.
  if (!Engine::Application::isDebugBuild()) return;
  // Q goes through Show and so begins a new showing with the amounts last set, while E only
  // restarts the animation and leaves the payout state alone.
  if (Engine::Input::GetKeyDown(Engine::KeyCode::Q) && _test) Show(_test->GetComponent<Engine::Image>());
  if (Engine::Input::GetKeyDown(Engine::KeyCode::E) && _treasureBox) {
    _treasureBox->SetAnimation("1", false);
    _treasureBox->SetTimeScale(1);
  }
}

}  // namespace GameCode
