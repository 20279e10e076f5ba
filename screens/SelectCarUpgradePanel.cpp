/*
 * Shows one car part's level, stats and price, and carries an upgrade from click to paid purchase.
 * Open fixes the car and part, then Refresh reads the rows from the car data and hands the price
 * to ShowBuyState, which picks the Buy or the video button. Both buttons end in Upgrade, the video
 * one after adding the price to the gold. Upgrade checks level, price and balance before
 * SelectCarPurchase pays, then refreshes the sheet and starts the bump. isCanClickBuy is the lock
 * over that path: a Buy click takes it, and a refusal, the end of the bump or the next Open gives
 * it back.
 */
#include "screens/SelectCarUpgradePanel.h"

#include <cmath>
#include <fmt/format.h>

#include "audio/GameAudioManager.h"
#include "config/PlayerCarDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "monetization/BaseAdsManager.h"
#include "screens/SelectCarPurchase.h"
#include "screens/StatNumber.h"
#include "screens/UIPanel_SelectCar.h"
#include "ui/UIMsg.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(SelectCarUpgradePanel, "GameCode.SelectCarUpgradePanel");

namespace {

// Indexed by the UpgradeType value, so the order must follow the enum, whose four values Init and
// Open take to run from 0 to 3.
constexpr const char* kTitles[4] = {"ENGINE", "BODY", "SUSPENSION", "TURBINE"};

// Accepts null, so a text left unset in the template is skipped, and writes only when the value
// differs.
void SetText(Engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

std::string Number(double value) { return StatNumber(value); }

// The sign is put in front unconditionally, so a negative difference would read "+-"; the row
// lambda in Refresh passes zero or more. A change from 0.2 to 0.24 gives "+0.04".
std::string Addition(double difference) { return "+" + Number(difference); }

// Null until the player manager exists; callers have to check it.
PlayerCarDataManager* CarData() {
  PlayerManager* players = GameCore::Game::PlayerManager();
  return players ? players->AllCarDataManager() : nullptr;
}

GameCore::GameGoldManager* Money() { return GameCore::Game::GoldManager(); }

void PlaySound(AudioClipType type) {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(type);
}

// The bars of a stat row, beside its current-value text: the level after the upgrade
// under the level now, both as shares of the part's top level.
void ShowBars(Engine::Text* cur, double now, double next, double top) {
  // The bars are found through the text's parent, so the template must keep the text directly
  // under its row, with "Bar/Next" and "Bar/Cur" below that same row.
  if (!cur || !cur->transform()->parent()) return;
  Engine::GameObject* row = cur->transform()->parent()->gameObject();
  // Signs are dropped and the result stays within 0 to 1: a value of 30, or -30, with a top of 120
  // fills 0.25. A top of 0 gives an empty bar instead of a division by zero.
  const auto share = [top](double v) { return top > 0 ? static_cast<float>(std::clamp(std::fabs(v) / top, 0.0, 1.0)) : 0.0f; };
  if (Engine::GameObject* bar = row->FindChild("Bar/Next"))
    if (auto* image = bar->GetComponent<Engine::Image>()) image->fillAmount = share(next);
  if (Engine::GameObject* bar = row->FindChild("Bar/Cur"))
    if (auto* image = bar->GetComponent<Engine::Image>()) image->fillAmount = share(now);
}

// The largest magnitude of one column over all levels of the part, which is the full length of its
// bar. It compares absolute values because a stat may be stored negative; no rows give 0.
template <class Row, class Field>
double TopOf(const std::vector<Row>& rows, Field field) {
  double top = 0;
  for (const Row& row : rows) top = std::max(top, std::fabs(static_cast<double>(row.*field)));
  return top;
}

// What a part's sheet shows of its two rows: the current one, the next one (the current
// one again at the top level), the price and the levels.
struct SheetHead {
  bool hasNext = false;
  int price = 0;
  int level = 1;
  int maxLevel = 1;
};

// Holds references, not copies, so the table rows must outlive it; Refresh uses it only within one
// case.
template <class Row>
struct SheetRows {
  const Row& cur;
  const Row& next;
  SheetHead head;
};

template <class Row>
SheetRows<Row> TakeRows(const CurLevelAndNextLevelData<Row>& rows, int maxLevel) {
  const Row& cur = *rows.curLevel;
  // At the top level the next row is the current one, so callers can read it without a check and
  // their differences come out as 0. The price comes from the current row: it is the cost of
  // leaving that level.
  return {cur, rows.hasNext ? *rows.nextLevel : cur, {rows.hasNext, cur.GoldConsumption, cur.Level, maxLevel}};
}

}  // namespace

// The keys tie the members to the template. The four groups go by shorter keys than their members
// ("Engine" for EngineGroup), so renaming a member must leave its key alone.
void SelectCarUpgradePanel::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_selectCarPanel", _selectCarPanel)("Btn_Close", Btn_Close)("img_Item", img_Item)("Btn_Buy", Btn_Buy)(
      "Btn_ViewAD", Btn_ViewAD)("Txt_Gold", Txt_Gold)("Engine", EngineGroup)("Body", BodyGroup)("Hang", HangGroup)(
      "Turbine", TurbineGroup)("Txt_Engine_MotorSpeed_Cur", Txt_Engine_MotorSpeed_Cur)(
      "Txt_Engine_MotorSpeed_Addition", Txt_Engine_MotorSpeed_Addition)("Txt_Engine_MotorForce_Cur",
                                                                        Txt_Engine_MotorForce_Cur)(
      "Txt_Engine_MotorForce_Addition", Txt_Engine_MotorForce_Addition)("Txt_Engine_FrameAcceleration_Cur",
                                                                        Txt_Engine_FrameAcceleration_Cur)(
      "Txt_Engine_FrameAcceleration_Addition", Txt_Engine_FrameAcceleration_Addition)("Txt_Body_TurnAngle_Cur",
                                                                                      Txt_Body_TurnAngle_Cur)(
      "Txt_Body_TurnAngle_Addition", Txt_Body_TurnAngle_Addition)("Txt_Hang_HP_Cur", Txt_Hang_HP_Cur)(
      "Txt_Hang_HP_Addition", Txt_Hang_HP_Addition)("Txt_Hang_FloatAir_Cur", Txt_Hang_FloatAir_Cur)(
      "Txt_Hang_FloatAir_Addition", Txt_Hang_FloatAir_Addition)("Txt_Turbine_Friction_Cur", Txt_Turbine_Friction_Cur)(
      "Txt_Turbine_Friction_Addition", Txt_Turbine_Friction_Addition)("upgradeEffect", upgradeEffect)(
      "Txt_Title", Txt_Title)("Txt_Lv", Txt_Lv)("scaleDurtiaton", scaleDurtiaton)("scale", scale);
}

void SelectCarUpgradePanel::Awake() {
  if (Engine::Button* b = Btn_Close.get()) b->onClick.AddListener([this] { OnClick_Close(); });
  if (Engine::Button* b = Btn_Buy.get()) b->onClick.AddListener([this] { OnClick_Buy(); });
  if (Engine::Button* b = Btn_ViewAD.get()) b->onClick.AddListener([this] { OnClick_ViewAD(); });
}

// Null for an unset group or a value outside the four; SetActive and BumpItem both cope with that.
Engine::GameObject* SelectCarUpgradePanel::Group(UpgradeType type) const {
  switch (type) {
    case UpgradeType::Engine: return EngineGroup.get();
    case UpgradeType::Body: return BodyGroup.get();
    case UpgradeType::Hang: return HangGroup.get();
    case UpgradeType::Turbine: return TurbineGroup.get();
  }
  return nullptr;
}

bool SelectCarUpgradePanel::IsOpen() const { return gameObject()->activeSelf(); }

void SelectCarUpgradePanel::Init() {
  for (int i = 0; i < 4; ++i) SetActive(Group(static_cast<UpgradeType>(i)), false);
  SetActive(gameObject(), false);
}

void SelectCarUpgradePanel::Open(UpgradeType type) {
  SetActive(gameObject(), true);
  curOpenType = type;
  // The car is fixed here for the whole visit: Refresh, Upgrade and the video reward use this id
  // and do not ask the player manager again.
  PlayerManager* players = GameCore::Game::PlayerManager();
  _curSelectCarID = players ? players->CurSelectPlayerCarID() : 0;
  // A lock left by a refused upgrade must not keep Buy dead on the next visit.
  isCanClickBuy = true;
  // Turns the other three groups off as well, so opening one part straight after another leaves a
  // single group showing.
  for (int i = 0; i < 4; ++i) SetActive(Group(static_cast<UpgradeType>(i)), static_cast<UpgradeType>(i) == type);
  SetText(Txt_Title.get(), kTitles[static_cast<int>(type)]);
  Refresh(type);
}

// Sets one of three states. At the top level Buy stays visible but disabled beside "Max" and the
// video button is hidden; below it, exactly one of the two buttons is shown, Buy when the balance
// covers the price and the video when it does not.
void SelectCarUpgradePanel::ShowBuyState(bool hasNext, int price) {
  Engine::Button* buy = Btn_Buy.get();
  Engine::Button* ad = Btn_ViewAD.get();
  if (!hasNext) {
    SetText(Txt_Gold.get(), "Max");
    if (buy) {
      SetActive(buy->gameObject(), true);
      buy->SetInteractable(false);
    }
    if (ad) {
      SetActive(ad->gameObject(), false);
      ad->SetInteractable(false);
    }
    return;
  }
  GameCore::GameGoldManager* money = Money();
  // Without a gold manager the part counts as unaffordable, so the video button is the one shown.
  const bool affordable = money && money->IsGoldCanBuy(price);
  if (buy) {
    SetActive(buy->gameObject(), affordable);
    buy->SetInteractable(affordable);
  }
  if (ad) {
    SetActive(ad->gameObject(), !affordable);
    ad->SetInteractable(!affordable);
  }
  SetText(Txt_Gold.get(), std::to_string(price));
}

void SelectCarUpgradePanel::Refresh(UpgradeType type) {
  PlayerCarDataManager* data = CarData();
  if (!data) return;
  const int car = _curSelectCarID;
  try {
    const PlayerCarData& record = data->GetPlayerCarDataByID(car);
    SheetHead head;
    // A reference, because head is filled only inside the switch; a copy taken here would stay
    // false and every part would look fully upgraded. Each case must therefore assign head before
    // it passes hasNext on.
    const bool& hasNext = head.hasNext;
    // One row of the sheet: its current value, its addition (empty at the top level) and bars.
    const auto row = [&](Engine::Text* cur, Engine::Text* add, double now, double next, bool next_, double top,
                         bool emptyWhenNegative) {
      // The value is shown without its sign, so a stat stored as -1000 reads "1000".
      SetText(cur, Number(std::fabs(now)));
      const double difference = next - now;
      // With emptyWhenNegative a falling stat shows no addition. Without it the size of the change
      // is shown whatever its direction: -1000 to -1200 differs by -200 and reads "+200", right
      // for stats whose sign is only a direction.
      if (!next_ || (emptyWhenNegative && difference < 0)) {
        SetText(add, "");
      } else {
        SetText(add, Addition(emptyWhenNegative ? difference : std::fabs(difference)));
      }
      // At the top level both bars get the current value and so coincide.
      ShowBars(cur, now, next_ ? next : now, top);
    };
    switch (type) {
      case UpgradeType::Engine: {
        const auto [c, n, rowsHead] =
            TakeRows(data->Get_Engine_CurLevelAndNextLevelData(car), data->Get_MaxLevel_Engine(car));
        head = rowsHead;
        row(Txt_Engine_MotorSpeed_Cur.get(), Txt_Engine_MotorSpeed_Addition.get(), c.MaxForwardMotorSpeed,
            n.MaxForwardMotorSpeed, hasNext, TopOf(record.Level_Engine, &Level_EngineItem::MaxForwardMotorSpeed), false);
        row(Txt_Engine_MotorForce_Cur.get(), Txt_Engine_MotorForce_Addition.get(), c.MaxForwardDrivingForce,
            n.MaxForwardDrivingForce, hasNext, TopOf(record.Level_Engine, &Level_EngineItem::MaxForwardDrivingForce),
            false);
        row(Txt_Engine_FrameAcceleration_Cur.get(), Txt_Engine_FrameAcceleration_Addition.get(),
            c.PerFrameForwardDrivingForce, n.PerFrameForwardDrivingForce, hasNext,
            TopOf(record.Level_Engine, &Level_EngineItem::PerFrameForwardDrivingForce), false);
        break;
      }
      case UpgradeType::Body: {
        const auto [c, n, rowsHead] =
            TakeRows(data->Get_Body_CurLevelAndNextLevelData(car), data->Get_MaxLevel_Body(car));
        head = rowsHead;
        row(Txt_Body_TurnAngle_Cur.get(), Txt_Body_TurnAngle_Addition.get(), c.PerFrameTurnAngle_FloatAir,
            n.PerFrameTurnAngle_FloatAir, hasNext, TopOf(record.Level_Body, &Level_BodyItem::PerFrameTurnAngle_FloatAir),
            false);
        break;
      }
      case UpgradeType::Hang: {
        const auto [c, n, rowsHead] =
            TakeRows(data->Get_Hang_CurLevelAndNextLevelData(car), data->Get_MaxLevel_Hang(car));
        head = rowsHead;
        // HP is whole: its value and its difference as they are ("+0" for an equal row).
        SetText(Txt_Hang_HP_Cur.get(), std::to_string(c.HP));
        // Tests hasNext itself because this text bypasses the row lambda; at the top level the
        // difference would otherwise show as "+0".
        SetText(Txt_Hang_HP_Addition.get(), hasNext ? "+" + std::to_string(n.HP - c.HP) : "");
        ShowBars(Txt_Hang_HP_Cur.get(), c.HP, n.HP, TopOf(record.Level_Hang, &Level_HangItem::HP));
        // The last argument is true here and for the turbine: a next level with a lower value
        // leaves the addition empty, where the engine and body rows would show its size.
        row(Txt_Hang_FloatAir_Cur.get(), Txt_Hang_FloatAir_Addition.get(), c.FloatAirUpwardForce, n.FloatAirUpwardForce,
            hasNext, TopOf(record.Level_Hang, &Level_HangItem::FloatAirUpwardForce), true);
        break;
      }
      case UpgradeType::Turbine: {
        const auto [c, n, rowsHead] =
            TakeRows(data->Get_Turbine_CurLevelAndNextLevelData(car), data->Get_MaxLevel_Turbine(car));
        head = rowsHead;
        row(Txt_Turbine_Friction_Cur.get(), Txt_Turbine_Friction_Addition.get(), c.NitrogenMaxTroque,
            n.NitrogenMaxTroque, hasNext, TopOf(record.Level_Turbine, &Level_TurbineItem::NitrogenMaxTroque), true);
        break;
      }
    }
    // Level 3 with a next row reads "Level 3 > 4"; level 10 of 10 without one reads "Level 10/10
    // MAX". The top level number is used only in the second form.
    SetText(Txt_Lv.get(), hasNext ? fmt::format("Level {} > {}", head.level, head.level + 1)
                                  : fmt::format("Level {}/{}  MAX", head.level, head.maxLevel));
    ShowBuyState(hasNext, head.price);
  } catch (const std::exception& e) {
    // A table without the row: said, and nothing to buy.
    GameCore::Message::Exception(e);
    ShowBuyState(false, 0);
  }
}

// The garage behind the sheet refreshes its car figures, which an upgrade may have changed, and
// gets its own keys back before the sheet hides.
void SelectCarUpgradePanel::OnClick_Close() {
  PlaySound(AudioClipType::Button);
  SetActive(Group(curOpenType), false);
  if (UIPanel_SelectCar* garage = _selectCarPanel.get()) {
    garage->UpdateCarInfo();
    garage->SetOwnKeysEnabled(true);
  }
  SetActive(gameObject(), false);
}

void SelectCarUpgradePanel::OnClick_Buy() {
  if (!isCanClickBuy) return;
  // Taken before the upgrade starts, so further clicks do nothing until a refusal or the end of
  // the bump releases it.
  isCanClickBuy = false;
  PlaySound(AudioClipType::Button);
  Upgrade(curOpenType);
}

void SelectCarUpgradePanel::OnClick_ViewAD() {
  BaseAdsManager* ads = BaseAdsManager::INSTANCE.get();
  if (!ads) {
    GameCore::UIMsg::ShowToast("No video available right now", 1);
    return;
  }
  // The reward arrives later, when the sheet may be gone, so the callback holds a Ref and checks
  // it instead of capturing this.
  Engine::Ref<SelectCarUpgradePanel> self(this);
  ads->ShowRewardAds(RewardType::Upgrade, [self] {
    SelectCarUpgradePanel* sheet = self.get();
    PlayerCarDataManager* data = CarData();
    GameCore::GameGoldManager* money = Money();
    if (!sheet || !data || !money) return;
    // Car, part and price are read when the reward arrives, not at the click, so the gold added
    // matches the upgrade that follows even if another part was opened meanwhile.
    const int car = sheet->_curSelectCarID;
    int price = 0;
    switch (sheet->curOpenType) {
      case UpgradeType::Engine: price = data->Get_Engine_GoldConsumption(car); break;
      case UpgradeType::Body: price = data->Get_Body_GoldConsumption(car); break;
      case UpgradeType::Hang: price = data->Get_Hang_GoldConsumption(car); break;
      case UpgradeType::Turbine: price = data->Get_Turbine_GoldConsumption(car); break;
    }
    // The video pays the whole price, which the upgrade then spends.
    if (price > 0) money->AddGold(price, GameCore::AwardType::AD);
    // Goes through the same checks and payment as Buy, so the added gold is spent by the normal
    // purchase path.
    sheet->Upgrade(sheet->curOpenType);
  });
}

// The checks run from level to price to balance, and nothing is spent until UpgradePart. Each
// early return must release the lock, or Buy would stay dead until the sheet is reopened.
void SelectCarUpgradePanel::Upgrade(UpgradeType type) {
  PlayerCarDataManager* data = CarData();
  GameCore::GameGoldManager* money = Money();
  const int car = _curSelectCarID;
  // Every refusal gives the buy button back; only a finished bump does otherwise.
  if (!data || !money) {
    isCanClickBuy = true;
    return;
  }
  bool can = false;
  // -1 stands for "no price". A failed table lookup below sets it again, so a missing row and a
  // reported -1 end in the same refusal.
  int price = -1;
  const char* noPrice = "";
  switch (type) {
    case UpgradeType::Engine:
      can = data->CanUpgrade_Engine(car);
      noPrice = "已达到最大等级或未找到引擎升级消耗数据,请检查配置表";
      break;
    case UpgradeType::Body:
      can = data->CanUpgrade_Body(car);
      noPrice = "已达到最大等级或 未找到车身升级消耗数据,请检查配置表";
      break;
    case UpgradeType::Hang:
      can = data->CanUpgrade_Hang(car);
      noPrice = "已达到最大等级或  未找到悬挂升级消耗数据,请检查配置表";
      break;
    case UpgradeType::Turbine:
      can = data->CanUpgrade_Turbine(car);
      noPrice = "已达到最大等级或 未找到轮胎升级消耗数据,请检查配置表";
      break;
  }
  if (!can) {
    // A refused engine upgrade makes no error sound and logs nothing; the other three parts do
    // both.
    if (type != UpgradeType::Engine) {
      PlaySound(AudioClipType::Error);
      GameCore::Message::Log("无法升级,已升级至满级或其他");
    }
    isCanClickBuy = true;
    return;
  }
  if (type != UpgradeType::Engine) PlaySound(AudioClipType::Button);
  try {
    switch (type) {
      case UpgradeType::Engine: price = data->Get_Engine_GoldConsumption(car); break;
      case UpgradeType::Body: price = data->Get_Body_GoldConsumption(car); break;
      case UpgradeType::Hang: price = data->Get_Hang_GoldConsumption(car); break;
      case UpgradeType::Turbine: price = data->Get_Turbine_GoldConsumption(car); break;
    }
  } catch (const std::exception& e) {
    GameCore::Message::Exception(e);
    price = -1;
  }
  if (price == -1) {
    GameCore::Message::Log(noPrice);
    isCanClickBuy = true;
    return;
  }
  // Checked again here because the button only reflects the balance at the last Refresh.
  if (!money->IsGoldCanBuy(price)) {
    GameCore::Message::Log("金币不足");
    isCanClickBuy = true;
    return;
  }
  if (!SelectCarPurchase::UpgradePart(car, type, price)) {
    isCanClickBuy = true;
    return;
  }
  // Rereads the rows after the purchase, so level, stats, price and the choice of button already
  // belong to the new level while the bump plays.
  Refresh(type);
  if (type == UpgradeType::Engine) GameCore::Message::Log(fmt::format("升级引擎,消耗{}金币", price));
  if (type == UpgradeType::Turbine) GameCore::Message::Log(fmt::format("升级轮胎,消耗{}金币", price));
  BumpItem(type);
}

void SelectCarUpgradePanel::BumpItem(UpgradeType type) {
  SetActive(upgradeEffect.get(), true);
  Engine::GameObject* group = Group(type);
  Engine::GameObject* item = group ? group->FindChild("Img_Item") : nullptr;
  // Counted before the old tween is killed, so a completion from an earlier bump no longer
  // matches. With a second bump the count is 2, and the first one's callback, holding 1, leaves
  // the lock alone.
  const int serial = ++_bumpSerial;
  if (!item) {
    // Without a picture there is no tween whose end could release the lock, so it is released at
    // once.
    isCanClickBuy = true;
    return;
  }
  Engine::Transform* t = item->transform();
  Engine::Tweens::Kill(t);
  // A killed tween can leave the picture partly enlarged; starting again from 1 keeps repeated
  // upgrades from adding up.
  t->SetLocalScale({1, 1, 1});
  Engine::Ref<SelectCarUpgradePanel> self(this);
  // Two yoyo loops grow the picture to scale and bring it back to 1, and only then can Buy be
  // clicked again.
  Engine::Tweens::Scale(t, scale, scaleDurtiaton).SetLoops(2, Engine::LoopType::Yoyo).SetUpdate(true).OnComplete([self, serial] {
    if (SelectCarUpgradePanel* sheet = self.get(); sheet && sheet->_bumpSerial == serial) sheet->isCanClickBuy = true;
  });
}

}  // namespace GameCode
