/*
 * Runs the garage screen around one piece of state, _curSelectCarID, the car being shown, which
 * may differ from the car in use. A swipe or the previous and next buttons lead to ShowCar, which
 * stores the id and redraws the marker, part buttons, stat bars and the Select or Buy button from
 * it. The select handler either buys a locked car or puts an unlocked one in use and moves on to
 * the menu or a level. Balance events redraw the money and what depends on it. Most helpers accept
 * a missing child or manager, so an incomplete template leaves gaps on the screen.
 */
#include "screens/UIPanel_SelectCar.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/GameAudioManager.h"
#include "config/GameDataManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "framework/GameSceneManager.h"
#include "framework/Message.h"
#include "game/E_GameState.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "monetization/BaseAdsManager.h"
#include "screens/SelectCarPurchase.h"
#include "screens/SelectCarUpgradePanel.h"
#include "screens/StatNumber.h"
#include "screens/UIPanel_Main.h"
#include "tutorial/GuidanceManager.h"
#include "ui/GameUIManager.h"
#include "ui/UIKeyShortcut.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_SelectCar, "GameCode.UIPanel_SelectCar", GameCore::UILayer::Middle);

namespace {

// The order has to follow the values of UpgradeType: _parts is filled by position in this array
// and read through Index(type), so a swap would wire a button to another part.
constexpr const char* kPartNames[4] = {"Engine", "Body", "Hang", "Turbine"};
const Engine::Color kWhite{1, 1, 1, 1};
const Engine::Color kRed{1, 0, 0, 1};

// Writes only on a real change, so refreshing the whole screen does not touch labels that already
// read correctly. A missing label is skipped.
void SetText(Engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

// Compares with the object's own flag first, so repeated refreshes do not switch an object to the
// state it already has.
void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

void SetActive(Engine::Component* c, bool active) {
  if (c) SetActive(c->gameObject(), active);
}

void Listen(Engine::Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

// Null without the player manager; the refresh methods then return early and leave what is on the
// screen.
PlayerCarDataManager* CarData() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->AllCarDataManager() : nullptr;
}

int GoldBalance() {
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  return gold ? gold->Gold() : 0;
}

// The part's (price, level, top level) for a car; price -1 at the top level.
struct PartState {
  // The defaults describe a part at its top: RefreshPart shows them as "1/1" and "Max".
  int price = -1, level = 1, maxLevel = 1;
};

// The getters are treated as able to throw, so a new caller should wrap this in a try block as
// RefreshPart and RefreshPriceColours do.
PartState ReadPart(const PlayerCarDataManager& data, UpgradeType type, int car) {
  switch (type) {
    case UpgradeType::Engine:
      return {data.Get_Engine_GoldConsumption(car), data.Get_Levle_Engine(car), data.Get_MaxLevel_Engine(car)};
    case UpgradeType::Body:
      return {data.Get_Body_GoldConsumption(car), data.Get_Levle_Body(car), data.Get_MaxLevel_Body(car)};
    case UpgradeType::Hang:
      return {data.Get_Hang_GoldConsumption(car), data.Get_Levle_Hang(car), data.Get_MaxLevel_Hang(car)};
    case UpgradeType::Turbine:
      return {data.Get_Turbine_GoldConsumption(car), data.Get_Level_Turbine(car), data.Get_MaxLevel_Turbine(car)};
  }
  return {};
}

}  // namespace

void UIPanel_SelectCar::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  fields("_upgradePanel", _upgradePanel)("scrollView", scrollView)("upgradeEffect", upgradeEffect)(
      "_maxLevelbg", _maxLevelbg)("_defaultLevelbg", _defaultLevelbg);
}

void UIPanel_SelectCar::Awake() {
  // Has to come first: Listen skips null buttons, so without the children found here the clicks
  // below would be silently left unconnected.
  FindChildren();
  Listen(PartButton(UpgradeType::Engine), [this] { OnClickPart(UpgradeType::Engine); });
  Listen(PartButton(UpgradeType::Body), [this] { OnClickPart(UpgradeType::Body); });
  Listen(PartButton(UpgradeType::Hang), [this] { OnClickPart(UpgradeType::Hang); });
  Listen(PartButton(UpgradeType::Turbine), [this] { OnClickPart(UpgradeType::Turbine); });
  Listen(_btnBack.get(), [this] { OnClickBack(); });
  // Select and Play share one handler, which decides between choosing and buying from the car's
  // lock state at the moment of the click, not from which button was pressed.
  Listen(_btnSelect.get(), [this] { OnClickSelect(); });
  Listen(_btnPlay.get(), [this] { OnClickSelect(); });
  Listen(_btnRev.get(), [this] { OnClickRev(); });
  Listen(_btnNext.get(), [this] { OnClickNext(); });
  Engine::PlayerPrefs::SetInt("Level_00IsLock", 1);
}

void UIPanel_SelectCar::FindChildren() {
  _goldNum = Child<Engine::Text>("Gold/Num");
  _diamondNum = Child<Engine::Text>("Diamond/Num");
  for (int i = 0; i < 4; ++i) {
    // For the first part this gives Btn_Engine, with the children Btn_Engine/Price,
    // Btn_Engine/bg/Lv and Btn_Engine/Engine_GoldImage. Renaming a part in kPartNames therefore
    // changes both the button path and the gold image path.
    const std::string button = std::string("Btn_") + kPartNames[i];
    PartButtonChildren& part = _parts[i];
    part.button = Child<Engine::Button>(button);
    part.price = Child<Engine::Text>(button + "/Price");
    part.level = Child<Engine::Text>(button + "/bg/Lv");
    part.bg = Child<Engine::Image>(button + "/bg");
    part.goldImage = Child<Engine::Image>(button + "/" + kPartNames[i] + "_GoldImage");
    part.mask = Child<Engine::GameObject>(button + "/Img_Mask");
  }
  _btnBack = Child<Engine::Button>("Btn_Back");
  _btnSelect = Child<Engine::Button>("Btn_Select");
  _btnPlay = Child<Engine::Button>("Btn_Play");
  _btnRev = Child<Engine::Button>("Btn_Rev");
  _btnNext = Child<Engine::Button>("Btn_Next");
  _playGold = Child<Engine::Text>("Btn_Play/Txt_Gold");
  _selectLabel = Child<Engine::Text>("Btn_Select/Label");
  _playHint = Child<Engine::Text>("Btn_Play/Key");
  _imgSelect = Child<Engine::GameObject>("Img_Select");
  // The positions here are the ones RefreshStats uses for its values: speed, acceleration, Sta,
  // Flex, HP. The space inside the last path is part of the name being looked up.
  const char* sliders[5] = {"Slider/Slider_Speed", "Slider/Slider_Acc", "Slider/Slider_Sta", "Slider/Slider_Flex",
                            "Slider/Slider _Hp"};
  for (int i = 0; i < 5; ++i) {
    _stats[i].slider = Child<Engine::Slider>(sliders[i]);
    _stats[i].text = Child<Engine::Text>(std::string(sliders[i]) + "/Text_Data");
  }
}

void UIPanel_SelectCar::Start() {
  // Every way the list changes the car (a swipe, a tap, the wheel, the keys) refreshes
  // the screen as the previous and next buttons do: a stale Select would buy the car
  // swiped to without showing its price.
  if (Engine::ScrollList* list = scrollView.get())
    list->onSelectionChanged.AddListener([this](int index) { OnListSelected(index); });
  FillList();
  if (SelectCarUpgradePanel* sheet = _upgradePanel.get()) sheet->Init();
  SetOwnKeysEnabled(true);
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    bus->Register(EventKey::Game::GoldBalanceChange,
                  GameCore::EventCallback::Bind(this, &UIPanel_SelectCar::OnGoldChange));
    bus->Register(EventKey::Game::DiamondBalanceChange,
                  GameCore::EventCallback::Bind(this, &UIPanel_SelectCar::OnDiamondChange));
    // Remembers that the bus was there, so OnDestroy does not try to remove callbacks that were
    // not added.
    _registered = true;
  }
  SetActive(upgradeEffect.get(), false);
}

void UIPanel_SelectCar::OnDestroy() {
  if (!_registered) return;
  if (GameCore::EventSystem* bus = GameCore::Game::EventSystem()) {
    // The callbacks are built again from the same object and methods as in Start, so a handler
    // changed there must be changed here too.
    bus->UnRegister(EventKey::Game::GoldBalanceChange,
                    GameCore::EventCallback::Bind(this, &UIPanel_SelectCar::OnGoldChange));
    bus->UnRegister(EventKey::Game::DiamondBalanceChange,
                    GameCore::EventCallback::Bind(this, &UIPanel_SelectCar::OnDiamondChange));
  }
}

void UIPanel_SelectCar::FillList() {
  // The count also serves as the id range: list positions, the previous and next buttons and
  // RefreshStats treat the ids as 0 to count - 1. A gap in the ids would show an entry without a
  // car and hide the last one.
  _maxImum = static_cast<int>(GameDataManager::GetInstance()->AllCarUnlockDict().size());
  Engine::ScrollList* list = scrollView.get();
  if (!list) return;
  // Both Start and Open come through here, so the binder and items are set up once, while the
  // selection below is repeated on each call.
  if (!_listFilled) {
    list->SetBinder([this](Engine::GameObject& cell, int index) { BindCell(cell, index); });
    // The car in the middle stands forward; its neighbours step back as they leave it.
    list->SetPositionCallback([](Engine::GameObject& cell, int, float offset) {
      // The scale falls evenly with distance on both sides: 1.0 in the middle, 0.91 at offset 0.5
      // and 0.82 at offset 1. The cap at 1 keeps cells further out at 0.82 instead of shrinking
      // towards zero.
      const float s = 1.0f - 0.18f * std::min(1.0f, std::fabs(offset));
      cell.transform()->SetLocalScale({s, s, 1});
    });
    std::vector<std::string> items;
    for (int id = 0; id < _maxImum; ++id) items.push_back(std::to_string(id));
    list->SetItems(std::move(items));
    _listFilled = true;
  }
  list->SelectCell(_curSelectCarID, false, false);
}

void UIPanel_SelectCar::BindCell(Engine::GameObject& cell, int index) {
  // The Tab component has drawn the car; the garage adds its name and, while it is
  // locked, a dimmed picture with its price.
  const auto& cars = GameDataManager::GetInstance()->AllCarUnlockDict();
  auto found = cars.find(index);
  // An id missing from the dictionary is not drawn as locked here; its cell gets an empty name and
  // a normal picture.
  const bool locked = found != cars.end() && !found->second.Unlock;
  if (Engine::GameObject* name = cell.FindChild("Txt_Name"))
    if (auto* text = name->GetComponent<Engine::Text>()) SetText(text, found != cars.end() ? found->second.CarName : "");
  // The colour is written in both cases, so a cell bound again for an unlocked car loses the
  // dimming it had before.
  if (Engine::GameObject* picture = cell.FindChild("Car/Img_Car"))
    if (auto* image = picture->GetComponent<Engine::Image>())
      image->color = locked ? Engine::Color{0.25f, 0.25f, 0.3f, 1} : Engine::Color{1, 1, 1, 1};
  Engine::GameObject* lock = cell.FindChild("Lock");
  SetActive(lock, locked);
  if (locked && lock)
    if (Engine::GameObject* price = lock->FindChild("PriceTag/Txt_Price"))
      if (auto* text = price->GetComponent<Engine::Text>()) SetText(text, std::to_string(found->second.UnlockGold));
}

void UIPanel_SelectCar::Open() {
  UIBasePanel::Open();
  // Cars browsed during an earlier visit are forgotten. This must precede FillList,
  // ShowSelectOrBuy and UpdateCarInfo, which all read the id.
  _curSelectCarID = CarInUse();
  FillList();
  ShowSelectOrBuy();
  // No comparison is needed, since the car shown was just set to the one in use.
  SetActive(_imgSelect.get(), true);
  UpdateCarInfo();
  WriteBalances();
  SetOwnKeysEnabled(!(_upgradePanel && _upgradePanel->IsOpen()));
  // A player who has not upgraded yet is shown how, once.
  if (const Profile* profile = GameCore::Game::Profile(); profile && profile->IsShowUpGradeGuid())
    if (GuidanceManager* guidance = GameCore::Game::GuidanceManager()) guidance->ShowGameGuidPanel(GuidType::Upgrade);
}

void UIPanel_SelectCar::Close() {
  UIBasePanel::Close();
  // Ends the way into a level, so the next opening browses unless BeginEnterGame is called again.
  // _level may keep its old number, because the select handler reads it only while _isEnterGame is
  // set.
  _isEnterGame = false;
  isTryAgain = false;
  _isEnterEndless = false;
  SetText(_selectLabel.get(), "SELECT");
  SetActive(upgradeEffect.get(), false);
}

// Open leaves these fields alone, so this can be called before or after it, but a Close in between
// wipes the request.
void UIPanel_SelectCar::BeginEnterGame(int level, bool isEnterEndless) {
  _isEnterGame = true;
  _isEnterEndless = isEnterEndless;
  _level = level;
  // On the way into a level the button drives off.
  SetText(_selectLabel.get(), "DRIVE");
}

// Only the main flag is cleared; the endless flag and the level have no effect on the select
// button without it.
void UIPanel_SelectCar::CancleEnterGame() {
  _isEnterGame = false;
  SetText(_selectLabel.get(), "SELECT");
}

void UIPanel_SelectCar::SetOwnKeysEnabled(bool enabled) {
  Engine::Transform* sheet = _upgradePanel ? _upgradePanel->transform() : nullptr;
  for (GameCore::UIKeyShortcut* key : gameObject()->GetComponentsInChildren<GameCore::UIKeyShortcut>(true)) {
    bool inSheet = false;
    // Walks from the key up through its parents to see whether it sits inside the upgrade sheet,
    // whose keys must keep their state. Without a sheet the loop does not run and every key found
    // is switched.
    for (Engine::Transform* t = key->transform(); t && sheet; t = t->parent()) inSheet = inSheet || t == sheet;
    if (!inSheet) key->SetEnabled(enabled);
  }
  if (Engine::ScrollList* list = scrollView.get()) list->arrowKeys = enabled;
}

int UIPanel_SelectCar::CarInUse() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->CurSelectPlayerCarID() : 0;
}

// An unknown id counts as locked, so it cannot be put in use by the select handler.
bool UIPanel_SelectCar::IsUnlocked(int id) const {
  const auto& cars = GameDataManager::GetInstance()->AllCarUnlockDict();
  auto found = cars.find(id);
  return found != cars.end() && found->second.Unlock;
}

int UIPanel_SelectCar::UnlockGold(int id) const {
  const auto& cars = GameDataManager::GetInstance()->AllCarUnlockDict();
  auto found = cars.find(id);
  return found != cars.end() ? found->second.UnlockGold : 0;
}

void UIPanel_SelectCar::PlayButtonSound() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
}

// Exactly one of the two buttons is shown. Price and hint are refreshed only for a locked car, as
// they belong to the hidden button otherwise.
void UIPanel_SelectCar::ShowSelectOrBuy() {
  const bool unlocked = IsUnlocked(_curSelectCarID);
  SetActive(_btnSelect.get(), unlocked);
  SetActive(_btnPlay.get(), !unlocked);
  if (!unlocked) {
    SetText(_playGold.get(), std::to_string(UnlockGold(_curSelectCarID)));
    RefreshBuyButton();
  }
}

void UIPanel_SelectCar::RefreshBuyButton() {
  // An exact balance is enough: at a price of 500, 500 gold enables the button, while 499 disables
  // it and changes the hint.
  const bool affordable = GoldBalance() >= UnlockGold(_curSelectCarID);
  if (Engine::Button* buy = _btnPlay.get()) buy->SetInteractable(affordable);
  SetText(_playHint.get(), affordable ? "Enter / A" : "Not enough gold yet");
}

void UIPanel_SelectCar::ShowCar(int id) {
  // Must be stored first, because the refresh calls below take the car from this field and not
  // from the parameter.
  _curSelectCarID = id;
  SetActive(_imgSelect.get(), id == CarInUse());
  UpdateCarInfo();
  ShowSelectOrBuy();
}

void UIPanel_SelectCar::OnListSelected(int index) {
  // Negative positions mean no car to show. A report for the car already on the screen is dropped
  // too, which spares a second refresh when the list repeats a choice made by the buttons.
  if (index < 0 || index == _curSelectCarID) return;
  ShowCar(index);
}

void UIPanel_SelectCar::OnClickRev() {
  PlayButtonSound();
  if (_maxImum <= 0) return;
  // Wraps at the start: with 3 cars, going back from 0 gives 2. With no cars this would yield -1,
  // hence the check above.
  const int id = _curSelectCarID - 1 < 0 ? _maxImum - 1 : _curSelectCarID - 1;
  if (Engine::ScrollList* list = scrollView.get()) list->SelectCell(id, true, false);
  ShowCar(id);
}

void UIPanel_SelectCar::OnClickNext() {
  PlayButtonSound();
  if (_maxImum <= 0) return;
  // Wraps at the end: with 3 cars, going on from 2 gives 0.
  const int id = _curSelectCarID + 1 >= _maxImum ? 0 : _curSelectCarID + 1;
  if (Engine::ScrollList* list = scrollView.get()) list->SelectCell(id, true, false);
  ShowCar(id);
}

void UIPanel_SelectCar::UpdateCarInfo() {
  const bool unlocked = IsUnlocked(_curSelectCarID);
  // Parts can be upgraded only on a car that is owned; a locked car still shows its levels and
  // prices.
  for (auto& part : _parts)
    if (Engine::Button* button = part.button.get()) button->SetInteractable(unlocked);
  for (int i = 0; i < 4; ++i) RefreshPart(static_cast<UpgradeType>(i));
  RefreshPriceColours();
  RefreshStats();
}

void UIPanel_SelectCar::RefreshPart(UpgradeType type) {
  PlayerCarDataManager* data = CarData();
  PartButtonChildren& part = _parts[Index(type)];
  if (!data) return;
  PartState state;
  try {
    state = ReadPart(*data, type, _curSelectCarID);
  } catch (const std::exception& e) {
    // Returning here keeps the texts of the previous refresh, and the other parts are still
    // refreshed by the caller's loop.
    GameCore::Message::Exception(e);
    return;
  }
  Engine::Image* bg = part.bg.get();
  if (state.price <= 0) {
    // The top level reads as the part's own maximum, which need not be 10.
    SetText(part.level.get(), std::to_string(state.maxLevel) + "/" + std::to_string(state.maxLevel));
    SetText(part.price.get(), "Max");
    // Without a sprite set in the template the current background stays, instead of being replaced
    // by nothing.
    if (bg && _maxLevelbg) bg->sprite = _maxLevelbg;
    SetActive(part.goldImage.get(), false);
  } else {
    SetText(part.level.get(), std::to_string(state.level) + "/" + std::to_string(state.maxLevel));
    SetText(part.price.get(), std::to_string(state.price));
    if (bg && _defaultLevelbg) bg->sprite = _defaultLevelbg;
    SetActive(part.goldImage.get(), true);
  }
}

void UIPanel_SelectCar::RefreshPriceColours() {
  PlayerCarDataManager* data = CarData();
  if (!data) return;
  const int gold = GoldBalance();
  for (int i = 0; i < 4; ++i) {
    Engine::Text* price = _parts[i].price.get();
    if (!price) continue;
    int cost = -1;
    // A failed read leaves the cost at -1, which colours the label white below. Nothing is
    // reported here; RefreshPart reports such a failure when it reads the same part.
    try {
      cost = ReadPart(*data, static_cast<UpgradeType>(i), _curSelectCarID).price;
    } catch (const std::exception&) {
    }
    // A cost of 300 is white with 300 gold and red with 299. A part at its top has no positive
    // cost, so "Max" stays white.
    price->color = cost <= 0 || gold >= cost ? kWhite : kRed;
  }
}

void UIPanel_SelectCar::RefreshStats() {
  // Each bar shows the car against the best any car reaches at its parts' top levels; the
  // number beside it is the one the upgrade sheet shows for the same part.
  PlayerCarDataManager* data = CarData();
  if (!data) return;
  const int car = _curSelectCarID;
  // Both arrays use the order of _stats. The best values start at 0, which the division below
  // relies on to recognise a stat without data.
  double value[5] = {}, best[5] = {};
  try {
    value[0] = data->Get_Engine_MaxForwardMotorSpeed(car);
    value[1] = data->Get_Engine_PerFrameForwardDrivingForce(car);
    value[2] = data->Get_NitrogenMaxTroque(car);
    value[3] = data->Get_PerFrameTurnAngle_FloatAir(car);
    value[4] = data->Get_Hp(car);
    // Locked cars count as well, so a bar does not shift its scale when a car is bought.
    for (int id = 0; id < _maxImum; ++id) {
      const PlayerCarData& record = data->GetPlayerCarDataByID(id);
      for (const auto& row : record.Level_Engine) {
        best[0] = std::max(best[0], row.MaxForwardMotorSpeed);
        best[1] = std::max(best[1], row.PerFrameForwardDrivingForce);
      }
      for (const auto& row : record.Level_Turbine) best[2] = std::max(best[2], row.NitrogenMaxTroque);
      for (const auto& row : record.Level_Body) best[3] = std::max(best[3], row.PerFrameTurnAngle_FloatAir);
      for (const auto& row : record.Level_Hang) best[4] = std::max(best[4], static_cast<double>(row.HP));
    }
  } catch (const std::exception& e) {
    GameCore::Message::Exception(e);
    // Leaves before any bar is written, so the screen does not mix stats of two cars.
    return;
  }
  // A value of 45 against a best of 60 fills the bar to 0.75, and a best of 0 gives an empty bar
  // instead of a division by zero. Setting it without notification keeps the refresh from looking
  // like player input.
  for (int i = 0; i < 5; ++i) {
    if (Engine::Slider* slider = _stats[i].slider.get())
      slider->SetValueWithoutNotify(best[i] > 0 ? static_cast<float>(value[i] / best[i]) : 0.0f);
    // HP is rounded to a whole number; the other four show their size without a sign.
    SetText(_stats[i].text.get(), StatNumber(i == 4 ? std::round(value[i]) : std::fabs(value[i])));
  }
}

void UIPanel_SelectCar::WriteBalances() {
  GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
  SetText(_goldNum.get(), std::to_string(gold ? gold->Gold() : 0));
  SetText(_diamondNum.get(), std::to_string(gold ? gold->Diamond() : 0));
}

// The event's data is not used: the handlers read the balance again, so they show the current
// amount even if several changes came together.
void UIPanel_SelectCar::OnGoldChange(GameCore::IBaseEventData*) {
  WriteBalances();
  // A price that the balance now covers (or no longer does) changes colour.
  RefreshPriceColours();
  if (!IsUnlocked(_curSelectCarID)) RefreshBuyButton();
}

// Neither the part prices nor the car price shown here is in diamonds, so no colour or button
// depends on this balance.
void UIPanel_SelectCar::OnDiamondChange(GameCore::IBaseEventData*) { WriteBalances(); }

void UIPanel_SelectCar::OnClickPart(UpgradeType type) {
  PlayButtonSound();
  if (SelectCarUpgradePanel* sheet = _upgradePanel.get()) {
    sheet->Open(type);
    // Done only when a sheet exists; otherwise the garage's keys would be switched off with
    // nothing open to use them.
    SetOwnKeysEnabled(false);
  }
}

void UIPanel_SelectCar::OnClickBtn_Engine() { OnClickPart(UpgradeType::Engine); }

void UIPanel_SelectCar::OnClickSelect() {
  PlayButtonSound();
  const int id = _curSelectCarID;
  if (!IsUnlocked(id)) {
    const int price = UnlockGold(id);
    GameCore::GameGoldManager* gold = GameCore::Game::GoldManager();
    // The balance is checked again at the click, so buying does not depend on the button's state
    // being up to date.
    if (!gold || !gold->IsGoldCanBuy(price)) return;
    // A refused purchase returns before any button changes, so the car goes on being offered for
    // sale.
    if (!SelectCarPurchase::BuyCar(id, price)) return;
    // Bought, not chosen: the player picks it with Select.
    SetActive(_btnSelect.get(), true);
    SetActive(_btnPlay.get(), false);
    // Lock, dimming and price tag are decided in BindCell, so the list has to be refreshed to
    // follow the purchase. UpdateCarInfo then enables the part buttons of the new car.
    if (Engine::ScrollList* list = scrollView.get()) list->Refresh();
    UpdateCarInfo();
    return;
  }
  // The choice is stored before a level is started, so that the level can begin with this car.
  if (PlayerManager* players = GameCore::Game::PlayerManager()) players->SetCurSelectPlayerCarID(id);
  GameCore::GameUIManager* ui = GameCore::Game::UIManager();
  // Close clears both flags, so they are copied first and the branch below does not depend on when
  // the panel closes.
  const bool enterGame = _isEnterGame, endless = _isEnterEndless;
  const int level = _level;
  if (!enterGame) {
    if (ui) ui->OpenPanel<UIPanel_Main>();
  } else if (endless) {
    GameCore::Game::StartEndLessLevel(level);
  } else {
    GameCore::Game::StartLevel(level);
  }
  if (ui) ui->ClosePanel<UIPanel_SelectCar>();
  if (BaseAdsManager* ads = BaseAdsManager::INSTANCE.get()) ads->ShowNormalInterstitial();
}

void UIPanel_SelectCar::OnClickBack() {
  // This has to be tested before ClosePanel below, since Close resets the flag.
  if (_isEnterGame) {
    // A level kept loaded behind the garage goes; at the menu there is none.
    if (GameCore::GameSceneManager* scenes = GameCore::Game::SceneManager();
        scenes && !scenes->CurrentSceneName().empty() && scenes->IsLoadScene(scenes->CurrentSceneName()))
      scenes->UnLoadSceneAsync("");
    if (::GameManager* manager = GameCore::Game::GameManager()) manager->GameState = E_GameState::GameState_Ready;
  }
  if (BaseAdsManager* ads = BaseAdsManager::INSTANCE.get()) ads->ShowNormalInterstitial();
  PlayButtonSound();
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) {
    // Closing drops the pending level, so leaving this way abandons it. The car browsed to is not
    // put in use; the next Open starts again from the one that is.
    ui->ClosePanel<UIPanel_SelectCar>();
    ui->OpenPanel<UIPanel_Main>();
  }
}

}  // namespace GameCode
