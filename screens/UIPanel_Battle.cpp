/*
 * Runs the in-level HUD, from finding its widgets to drawing HP, distance, mascots, balances and
 * stunt gauges. Awake finds the widgets and connects the pedals and most bus events. Open then
 * takes the player's car, resets the widgets and measures the distance to the finish; the
 * measurement needs the car, so that order matters. While the game state is battle, Update counts
 * the time, drains HP once a second and redraws the distance, and bus handlers change the other
 * read-outs as events arrive. Both routes to an HP change end in UpdateFloodLight, which tints the
 * screen and starts or stops its pulse.
 */
#include "screens/UIPanel_Battle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/EventKey.h"
#include "framework/EventSystem.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/ReplayMode.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "rewards/GoldTweenPool.h"
#include "screens/UIPanel_GameFail.h"
#include "ui/GameUIManager.h"
#include "ui/SelfUIButton.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/CarBeginEnterStuntStateRateData.h"
#include "vehicle/CarEnterStuntStateData.h"
#include "vehicle/JetEnterProgerssData.h"
#include "vehicle/NitrogenEnhancedStateData.h"
#include "vehicle/NitrogenEnterProgerssData.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/PlayerCarHarmController.h"
#include "vehicle/PlayerCarInfo.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Battle, "GameCode.UIPanel_Battle", GameCore::UILayer::Middle);

namespace {

using GameCore::EventCallback;
using GameCore::Game;

// HP taken per second on an endless map; boss and default levels get their rate from the level
// manager in Reset.
constexpr int kEndlessDrainPerSecond = 5;
constexpr float kMascotEffectSeconds = 5;
// Added to the y of the damage number's resting position, so the number ends its rise 100 above
// where it began.
constexpr float kDamageRise = 100;
// Shared by the rise and the fade of the damage number, so both end together.
constexpr float kDamageFade = 0.5f;

// Does nothing for an empty reference or an object already in the wanted state, so callers can
// pass widgets that were not found and can call it repeatedly.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// A read-out of whole metres, rewritten only when the number changes; the number is
// formatted on the stack and compared there, so an unchanged read-out costs no string.
void ShowMetres(Engine::Text* text, int metres) {
  if (!text) return;
  // The longest int, with its minus sign, takes 11 characters. to_chars may use 15 of the 16,
  // which leaves one for the M, so its error code needs no check.
  char shown[16];
  char* end = std::to_chars(shown, shown + sizeof shown - 1, metres).ptr;
  *end++ = 'M';
  const std::string_view now(shown, static_cast<size_t>(end - shown));
  if (std::string_view(text->text.value()) != now) text->text = std::string(now);
}

// Without a game manager the mode reads as None, which the callers treat as a scene outside the
// level flow.
E_LevelMode CurrentMode() {
  ::GameManager* manager = Game::GameManager();
  return manager ? manager->LevelMode : E_LevelMode::None;
}

// The finish of the level that runs: the level's terminus, or the test track's end.
Engine::Transform* FindTerminus() {
  // The level's own terminus wins. The search by name below runs when there is no level controller
  // or it has no terminus.
  if (LevelController* level = LevelController::Instance())
    if (Engine::Transform* terminus = level->Terminus()) return terminus;
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
    Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i);
    if (!scene || scene->kind() != Engine::Scene::Kind::Regular) continue;
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
      // For each root, Terminus is tried before EndMarker, and the root itself before its
      // children. The first match in scene order is returned.
      for (const char* name : {"Terminus", "EndMarker"}) {
        if (root->name() == name) return root->transform();
        if (Engine::GameObject* child = root->FindChild(name)) return child->transform();
      }
    }
  }
  // MeasureTotalDistance turns this null into a total of 0, which DrawDistance shows as a full
  // bar.
  return nullptr;
}

// The reference is taken by value because the coroutine resumes long after the caller has
// returned. It hides the effect without asking who showed it last, so a caller that shows the
// effect again must stop the earlier routine first.
Engine::Routine HideAfter(float seconds, Engine::Ref<Engine::GameObject> effect) {
  co_await Engine::WaitForSeconds{seconds};
  SetShown(effect, false);
}

}  // namespace

// ---- creation ----

void UIPanel_Battle::Awake() {
  Btn_Setting = Child<Engine::Button>("Btn_Setting");
  _hpEffect = Child<Engine::GameObject>("HP/HpEffect");
  Btn_BrakeTorque = Child<GameCore::SelfUIButton>("BattleButtons/Btn_BrakeTorque");
  Btn_MotorTorque = Child<GameCore::SelfUIButton>("BattleButtons/Btn_MotorTorque");
  Img_FloodLight = Child<Engine::Image>("Img_FloodLight");
  Txt_Gold = Child<Engine::Text>("LeftUp/Txt_Gold");
  Img_Gold = Child<Engine::Transform>("LeftUp/Txt_Gold/Img_Gold");
  Txt_Diamond = Child<Engine::Text>("LeftUp/Txt_Diamond");
  Img_Diamond = Child<Engine::Transform>("LeftUp/Txt_Diamond/Img_Diamond");
  MascotParent = Child<Engine::Transform>("MascotParent");
  Img_Hp = Child<Engine::Image>("HP/Img_Hp");
  Txt_Hp = Child<Engine::Text>("HP/Txt_HpHint");
  Img_CarSlider = Child<Engine::Slider>("Distance/Img_CarSlider");
  Img_Car = Child<Engine::Image>("Distance/Img_Car");
  Txt_Distance = Child<Engine::Text>("Distance/Txt_Distance");
  _endlessDistance = Child<Engine::GameObject>("EndlessDistance");
  Txt_EndlessDistance = Child<Engine::Text>("EndlessDistance/Txt_EndlessDistance");
  Txt_EndlessBest = Child<Engine::Text>("EndlessDistance/Txt_EndlessBest");
  Img_OverturnCount[0] = Child<Engine::GameObject>("BattleButtons/Img_OverturnCount_01");
  Img_OverturnCount[1] = Child<Engine::GameObject>("BattleButtons/Img_OverturnCount_02");
  Img_OverturnCount[2] = Child<Engine::GameObject>("BattleButtons/Img_OverturnCount_03");
  Img_Wheelbarrow = Child<Engine::GameObject>("BattleButtons/Img_Wheelbarrow");
  Img_JetProgress = Child<Engine::Image>("BattleButtons/Img_JetProgress");
  Img_NitrogenProgress = Child<Engine::Image>("BattleButtons/Img_NitrogenProgress");
  Img_JetEffect = Child<Engine::GameObject>("BattleButtons/Img_JetEffect");
  Img_NitrogenEffect = Child<Engine::GameObject>("BattleButtons/Img_NitrogenEffect");
  _mask = Child<Engine::GameObject>("Mask");
  _replayMark = Child<Engine::GameObject>("ReplayMark");
  _replayMismatch = Child<Engine::GameObject>("ReplayMismatch");
  Txt_ReplayMismatch = Child<Engine::Text>("ReplayMismatch/Txt_ReplayMismatch");
  // Empty HP floods the screen red; full HP leaves it clear.
  _hpHintColor = {{0.0f, Engine::Color(0.85f, 0.0f, 0.0f, 0.45f)},
                  {0.5f, Engine::Color(0.95f, 0.2f, 0.0f, 0.22f)},
                  {1.0f, Engine::Color(1.0f, 0.3f, 0.0f, 0.0f)}};

  if (Btn_Setting) Btn_Setting->onClick.AddListener([this] { OnClickSetting(); });
  // A held pedal raises its Stay event every frame: each listener keeps its key resolved.
  auto raise = [](const char* key) {
    // The handle is part of the closure and the lambda is mutable, so what InvokeEvent stores in
    // it lasts from one call to the next. The bus is fetched per call and not captured, so a
    // missing bus just drops the event.
    return [key, handle = GameCore::EventSystem::Handle{}]() mutable {
      if (GameCore::EventSystem* bus = Game::EventSystem()) bus->InvokeEvent(handle, key);
    };
  };
  if (Btn_MotorTorque) {
    Btn_MotorTorque->OnClickUpEvent().AddListener(raise(EventKey::UI::MotorTorque_OnClick_Up));
    Btn_MotorTorque->OnClickStayEvent().AddListener(raise(EventKey::UI::MotorTorque_OnClick_Stay));
    Btn_MotorTorque->OnClickDownEvent().AddListener(raise(EventKey::UI::MotorTorque_OnClick_Down));
  }
  if (Btn_BrakeTorque) {
    Btn_BrakeTorque->OnClickStayEvent().AddListener(raise(EventKey::UI::BrakeTorque_OnClick_Stay));
    Btn_BrakeTorque->OnClickUpEvent().AddListener(raise(EventKey::UI::BrakeTorque_OnClick_Up));
  }
  // These registrations last as long as the panel object and are undone in OnDestroy. The gold and
  // diamond ones belong to Open and OnDisable instead, so a handler added here needs its matching
  // line in OnDestroy.
  if (GameCore::EventSystem* bus = Game::EventSystem()) {
    bus->Register(EventKey::PlayerCarData::PlayerHpDeduction, EventCallback::Bind(this, &UIPanel_Battle::OnHpDeduction));
    bus->Register(EventKey::GameFail::GameFail_GameTime_Zero, EventCallback::Bind(this, &UIPanel_Battle::OnGameTimeZero));
    bus->Register(EventKey::Game::Get_Mascot, EventCallback::Bind(this, &UIPanel_Battle::OnGetMascot));
    bus->Register(EventKey::PlayerCarData::PlayerCerEnterEnhanceState,
                  EventCallback::Bind(this, &UIPanel_Battle::OnEnterEnhanceState));
    bus->Register(EventKey::PlayerCarData::PlayerCerBeginEnterEnhanceStateRate,
                  EventCallback::Bind(this, &UIPanel_Battle::OnEnhanceStateRate));
  }
}

void UIPanel_Battle::Start() {
  // The row is laid out at once, without waiting for the engine's own layout pass.
  if (Txt_Gold && Txt_Gold->transform()->parent())
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
        dynamic_cast<Engine::RectTransform*>(Txt_Gold->transform()->parent()));
  // The resting place of the damage number. OnHpDeduction moves the text away from it and brings
  // it back, so it has to be read before the first hit is shown.
  if (Txt_Hp) _txtHInitPosion = Txt_Hp->transform()->position();
  if (GameCore::EventSystem* bus = Game::EventSystem())
    bus->Register(EventKey::UI::ShowCrashEffect, EventCallback::Bind(this, &UIPanel_Battle::OnCrashEffect));
}

void UIPanel_Battle::OnDisable() {
  // Hides all the icons, clones included. SetMascotIcons switches on as many as the next level
  // needs, so icons left from a level with more mascots stay hidden.
  if (MascotParent)
    for (int i = 0; i < MascotParent->childCount(); ++i) MascotParent->GetChild(i)->gameObject()->SetActive(false);
  if (GameCore::EventSystem* bus = Game::EventSystem()) {
    // Pairs with the registrations in Open, so a hidden panel does not react to balance changes;
    // Reset reads both balances afresh on the next opening.
    bus->UnRegister(EventKey::Game::GoldBalanceChange, EventCallback::Bind(this, &UIPanel_Battle::OnGoldChange));
    bus->UnRegister(EventKey::Game::DiamondBalanceChange, EventCallback::Bind(this, &UIPanel_Battle::OnDiamondChange));
  }
}

void UIPanel_Battle::OnDestroy() {
  GameCore::EventSystem* bus = Game::EventSystem();
  if (!bus) return;
  // The key and the method here must be the same pair that was registered in Awake, or in Start
  // for the crash effect.
  bus->UnRegister(EventKey::PlayerCarData::PlayerHpDeduction, EventCallback::Bind(this, &UIPanel_Battle::OnHpDeduction));
  bus->UnRegister(EventKey::GameFail::GameFail_GameTime_Zero, EventCallback::Bind(this, &UIPanel_Battle::OnGameTimeZero));
  bus->UnRegister(EventKey::Game::Get_Mascot, EventCallback::Bind(this, &UIPanel_Battle::OnGetMascot));
  bus->UnRegister(EventKey::PlayerCarData::PlayerCerEnterEnhanceState,
                  EventCallback::Bind(this, &UIPanel_Battle::OnEnterEnhanceState));
  bus->UnRegister(EventKey::PlayerCarData::PlayerCerBeginEnterEnhanceStateRate,
                  EventCallback::Bind(this, &UIPanel_Battle::OnEnhanceStateRate));
  bus->UnRegister(EventKey::UI::ShowCrashEffect, EventCallback::Bind(this, &UIPanel_Battle::OnCrashEffect));
}

// ---- opening ----

void UIPanel_Battle::Open() {
  UIBasePanel::Open();
  SetShown(_hpEffect, false);
  if (Img_FloodLight) {
    // A fade still running from the last level would go on writing its alpha, so it is killed
    // before the alpha is cleared.
    Engine::Tweens::Kill(Img_FloodLight.get());
    Engine::Color c = Img_FloodLight->color;
    c.a = 0;
    Img_FloodLight->color = c;
  }
  if (GameCore::EventSystem* bus = Game::EventSystem()) {
    bus->Register(EventKey::Game::GoldBalanceChange, EventCallback::Bind(this, &UIPanel_Battle::OnGoldChange));
    bus->Register(EventKey::Game::DiamondBalanceChange, EventCallback::Bind(this, &UIPanel_Battle::OnDiamondChange));
  }
  // The car has to be known before MeasureTotalDistance below, which gives a total of 0 without
  // one. If there is no car yet, Update picks it up and measures again.
  if (PlayerManager* players = Game::PlayerManager())
    if (PlayerCarController* car = players->CurPlayerCar()) _playerCar = car;
  Reset();
  totalTime = 0;
  // The HP drain counts its seconds from this level's start, not from where the last
  // level's count stopped.
  timer = 0;
  MeasureTotalDistance();
  // The group is reached through the car picture's parent, so hiding it hides the bar and the
  // distance text along with the picture.
  Engine::GameObject* distanceGroup = Img_Car && Img_Car->transform()->parent() ? Img_Car->transform()->parent()->gameObject() : nullptr;
  SetShown(_endlessDistance, CurrentMode() == E_LevelMode::Endless);
  if (CurrentMode() == E_LevelMode::Endless) {
    if (distanceGroup) distanceGroup->SetActive(false);
    if (Txt_EndlessBest) {
      LevelManager* levels = Game::LevelManager();
      const int id = levels ? levels->CurLoadLevel() : 0;
      // The key is built from the level id, so level 3 reads EndlessLevel_3_MaxDistance. A map
      // with no stored record shows BEST 0M.
      const int best = Engine::PlayerPrefs::GetInt("EndlessLevel_" + std::to_string(id) + "_MaxDistance", 0);
      Txt_EndlessBest->text = "BEST " + std::to_string(best) + "M";
    }
  } else {
    if (distanceGroup) distanceGroup->SetActive(true);
    GameCore::GameData* data = Game::GameData();
    PlayerManager* players = Game::PlayerManager();
    if (Img_Car && data && players) {
      // In a replay the picture shows the car that was filmed, which need not be the one the
      // player has selected now.
      const ReplayMode::Film* film = ReplayMode::Current();
      const int id = film ? film->car : players->CurSelectPlayerCarID();
      // An id outside the sprite list, or a sprite that does not load, leaves the picture as it
      // was.
      if (id >= 0 && id < static_cast<int>(data->BattlePanel_CarSpritesPath.size()))
        if (Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>(data->BattlePanel_CarSpritesPath[static_cast<size_t>(id)]))
          Img_Car->sprite = sprite;
    }
    if (Img_CarSlider) Img_CarSlider->SetValue(0);
  }
  SetShown(_mask, false);
  ShowReplayMode();
}

void UIPanel_Battle::ShowReplayMode() {
  // Everything below is set for both cases, so opening an ordinary level after a replay gives the
  // pedals their touch input back and clears the mismatch line.
  const bool film = ReplayMode::Active();
  SetShown(_replayMark, film);
  SetShown(_replayMismatch, false);
  _replayMismatchShown = false;
  // No finger or mouse presses a pedal in a replay; the tape does, through the pedal input.
  for (GameCore::SelfUIButton* pedal : {Btn_MotorTorque.get(), Btn_BrakeTorque.get()})
    if (pedal)
      if (auto* image = pedal->GetComponent<Engine::Image>()) image->raycastTarget = !film;
}

void UIPanel_Battle::UpdateReplayMode() {
  // Update calls this each frame of a replay. The flag keeps the text and the hiding coroutine to
  // one start per opening, and the test on Mismatch guards the dereference below.
  if (_replayMismatchShown || !ReplayMode::Mismatch()) return;
  // Told once, and left up long enough to read.
  _replayMismatchShown = true;
  if (Txt_ReplayMismatch) Txt_ReplayMismatch->text = ReplayMode::MismatchText(*ReplayMode::Mismatch());
  SetShown(_replayMismatch, true);
  StartCoroutine(HideAfter(8, _replayMismatch));
}

void UIPanel_Battle::Reset() {
  ::GameManager* manager = Game::GameManager();
  // Update does nothing but replay work until the state is battle, so this line is what sets the
  // clock and the HP drain going.
  if (manager) manager->GameState = E_GameState::GameState_Battle;
  // Chooses the HP drain per second. A mode without its own case keeps the rate already held,
  // which is 0 in a new panel.
  switch (CurrentMode()) {
    case E_LevelMode::Endless: _deductBloodEverySecond = kEndlessDrainPerSecond; break;
    case E_LevelMode::Boss:
      if (LevelManager* levels = Game::LevelManager())
        _deductBloodEverySecond = levels->CurBossLevelDeductBloodEverySecond();
      break;
    case E_LevelMode::Default:
      if (LevelManager* levels = Game::LevelManager()) _deductBloodEverySecond = levels->CurLevelDeductBloodEverySecond();
      break;
    default: break;
  }
  SetMascotIcons();
  if (GameCore::GameGoldManager* gold = Game::GoldManager()) {
    if (Txt_Diamond) Txt_Diamond->text = std::to_string(gold->Diamond());
    if (Txt_Gold) Txt_Gold->text = std::to_string(gold->Gold());
  }
  if (Img_JetProgress) Img_JetProgress->fillAmount = 0;
  if (Img_NitrogenProgress) Img_NitrogenProgress->fillAmount = 0;
  SetShown(Img_JetEffect, false);
  SetShown(Img_NitrogenEffect, false);
  if (Img_FloodLight) Img_FloodLight->color = HpHintColor(1);
  // The pulse and its flag are cleared together. With the flag left set, UpdateFloodLight would
  // take the pulse as running and would not start it on the next low HP.
  CancelInvoke("FloodLight");
  _floodLightScheduled = false;
  for (auto& hint : Img_OverturnCount) SetShown(hint, false);
  SetShown(Img_Wheelbarrow, false);
  if (Txt_Hp) Txt_Hp->gameObject()->SetActive(false);
}

void UIPanel_Battle::SetMascotIcons() {
  // A scene run outside the level flow (the test track) has no mascots to count.
  int count = 0;
  if (CurrentMode() != E_LevelMode::None)
    if (LevelManager* levels = Game::LevelManager()) count = levels->CurLevelMascotCount();
  // OnGetMascot checks its index against this count, so it is stored before the early returns
  // below.
  _curLevelMaxMascotCount = count;
  if (!MascotParent) return;
  if (count <= 0) {
    for (int i = 0; i < MascotParent->childCount(); ++i) MascotParent->GetChild(i)->gameObject()->SetActive(false);
    return;
  }
  // The first child is the template for the clones, so without one there is nothing to show.
  if (MascotParent->childCount() == 0) return;
  Engine::GameObject* first = MascotParent->GetChild(0)->gameObject();
  // Makes just the icons that are lacking. With one icon and a count of 3 it adds two clones,
  // whose names end in 1 and 2. They stay under the parent, so a later level reuses them.
  for (int i = MascotParent->childCount(), n = 1; i < count; ++i, ++n) {
    Engine::GameObject* clone = Engine::Instantiate(*first, MascotParent.get());
    clone->SetName(first->name() + std::to_string(n));
  }
  _mascotList.clear();
  for (int i = 0; i < count; ++i) {
    Engine::GameObject* icon = MascotParent->GetChild(i)->gameObject();
    icon->SetActive(true);
    Engine::GameObject* lock = icon->FindChild("Lock");
    // An icon without a Lock child still gets an empty entry, which keeps list positions equal to
    // icon positions. The Lock objects start hidden, and OnGetMascot shows them one at a time from
    // the left of the list.
    _mascotList.emplace_back(lock);
    if (lock) lock->SetActive(false);
  }
  _curActionMascotIndex = 0;
}

void UIPanel_Battle::Close() {
  UIBasePanel::Close();
  // Full HP maps to a clear colour, so no red tint is left behind when the panel closes at low HP.
  if (Img_FloodLight) Img_FloodLight->color = HpHintColor(1);
  CancelInvoke("FloodLight");
  _floodLightScheduled = false;
}

// ---- every frame ----

void UIPanel_Battle::Update() {
  // Stands before the battle-state check, so a mismatch can still be announced once the state has
  // moved on.
  if (ReplayMode::Active()) UpdateReplayMode();
  ::GameManager* manager = Game::GameManager();
  // Outside the battle state the play time, the drain and the distance all stand still.
  if (!manager || manager->GameState != E_GameState::GameState_Battle) return;
  // A car spawned after the HUD opened (a scene run on its own) is taken up here.
  if (!_playerCar) {
    PlayerManager* players = Game::PlayerManager();
    if (players && players->CurPlayerCar()) {
      _playerCar = players->CurPlayerCar();
      MeasureTotalDistance();
    }
  }
  const float step = Engine::Time::deltaTime();
  totalTime += step;
  if (PlayerCarController* car = _playerCar.get()) {
    // The drain clock runs only while there is a car, whereas the play time above runs without
    // one.
    timer += step;
    if (timer >= 1) {
      PlayerCarHarmController* harm = car->HarmController();
      // The fail type goes along with the deduction, so the harm controller knows the cause if
      // this drain uses up the HP.
      if (harm) harm->AutoHpDeduction(static_cast<float>(_deductBloodEverySecond), E_GameFailType::GameFail_Hp_Zero);
      timer = 0;
      // The gauge is read after the deduction, so it shows what is left: 150 of 200 HP fills it to
      // 0.75. The check on the maximum keeps the division from being by zero.
      if (harm && car->CarInfo() && car->CarInfo()->HP() > 0) {
        const float rate = std::max(0.0f, harm->CurHp()) / static_cast<float>(car->CarInfo()->HP());
        if (Img_Hp) Img_Hp->fillAmount = rate;
        UpdateFloodLight(rate);
      }
    }
  }
  UpdateDistance();
}

void UIPanel_Battle::MeasureTotalDistance() {
  // With the finish at x 100 and the car at x 0 the total is 100 * 3.3 = 330 metres. Without a
  // finish or a car it is 0.
  Engine::Transform* terminus = FindTerminus();
  terminusPoint = terminus ? terminus->position() : Engine::Vector3::zero();
  _totalDistance = _playerCar && terminus ? (terminusPoint.x - _playerCar->transform()->position().x) * kMetresPerUnit : 0;
  if (Txt_Distance) Txt_Distance->text = std::to_string(static_cast<int>(_totalDistance)) + "M";
  // NaN is unequal to any number, itself included, so the next UpdateDistance sees the car as
  // moved and redraws even if its x has not changed.
  _distanceCarX = std::numeric_limits<float>::quiet_NaN();
  _distanceShown.reset();
}

void UIPanel_Battle::UpdateDistance() {
  PlayerCarController* car = _playerCar.get();
  if (!car) return;
  // Counted as the endless result counts it: the car's x.
  const float carX = car->transform()->position().x;
  // A moving car redraws at once; for one standing still the rest of what the read-outs
  // are drawn from is compared, and nothing is redrawn while it all stands still.
  if (carX != _distanceCarX) {
    // Dropping the stored inputs makes the first frame at rest draw once more and record them; the
    // frames after that compare equal and return early.
    _distanceCarX = carX;
    _distanceShown.reset();
    DrawDistance(carX);
    return;
  }
  if (_distanceShown == DistanceNow(car, carX)) return;
  DrawDistance(carX);
  // Taken after drawing, because DrawDistance itself changes the slider value and the picture's
  // position. Inputs taken before it would differ on the next frame and cause a needless redraw.
  _distanceShown = DistanceNow(car, carX);
}

UIPanel_Battle::DistanceInputs UIPanel_Battle::DistanceNow(const PlayerCarController* car, float carX) const {
  DistanceInputs inputs;
  inputs.car = car;
  inputs.carX = carX;
  inputs.terminusX = terminusPoint.x;
  inputs.total = _totalDistance;
  // The mode is among the inputs because DrawDistance chooses by it whether to write the endless
  // read-out.
  inputs.endless = Txt_EndlessDistance && CurrentMode() == E_LevelMode::Endless;
  if (Img_CarSlider) {
    // The bar and the picture are included so that a change made elsewhere, such as a new layout
    // width, is noticed while the car stands still.
    inputs.slider = Img_CarSlider->value();
    if (const Engine::RectTransform* bar = Engine::AsRect(Img_CarSlider->transform())) {
      inputs.barX = bar->anchoredPosition().x;
      inputs.barWidth = bar->size().x;
    }
  }
  if (Img_Car) inputs.picture = Img_Car->rectTransform()->anchoredPosition();
  return inputs;
}

void UIPanel_Battle::DrawDistance(float carX) {
  // The car's x is cut to a whole number and held at 0 or above, so 12.9 reads 12M and -3 reads
  // 0M.
  if (Txt_EndlessDistance && CurrentMode() == E_LevelMode::Endless)
    ShowMetres(Txt_EndlessDistance.get(), std::max(0, static_cast<int>(carX)));
  // Past the finish the difference turns negative and is held at 0. With the finish at x 100, a
  // car at x 75 has 82.5 metres left and the text shows 82M.
  const float left = std::max(0.0f, (terminusPoint.x - carX) * kMetresPerUnit);
  _curSurplusDistance = left;
  // A finish at the start (or none) has nothing left to drive: the bar is full.
  const float progress = _totalDistance > 0 ? std::min(1.0f, 1 - left / _totalDistance) : 1.0f;
  if (Img_CarSlider) {
    if (Img_CarSlider->value() != progress) Img_CarSlider->SetValue(progress);
    // The car's picture rides on the bar.
    Engine::RectTransform* bar = Engine::AsRect(Img_CarSlider->transform());
    Engine::RectTransform* picture = Img_Car ? Img_Car->rectTransform() : nullptr;
    if (bar && picture) {
      const Engine::Vector2 at = bar->anchoredPosition();
      const float width = bar->size().x;
      // Measured from the bar's left edge: with the bar at x 0, width 400 and value 0.75, the
      // picture goes to 0 - 200 + 300 = 100. Its y is kept.
      picture->SetAnchoredPosition({at.x - width / 2 + width * Img_CarSlider->normalizedValue(), picture->anchoredPosition().y});
    }
  }
  ShowMetres(Txt_Distance.get(), static_cast<int>(left));
}

// ---- bus messages ----

void UIPanel_Battle::OnHpDeduction(GameCore::IBaseEventData* data) {
  auto* hp = dynamic_cast<GameCore::EventData<float, float, float>*>(data);
  // value0 is the divisor for the gauge, so a payload with zero or less there is dropped, as is
  // one of another type. With 100, 40 and 12.5 the gauge goes to 0.4 and the text reads 12.5.
  if (!hp || hp->value0 <= 0) return;
  const float rate = std::max(0.0f, hp->value1) / hp->value0;
  if (Img_Hp) Img_Hp->fillAmount = rate;
  if (Txt_Hp) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", hp->value2);
    Txt_Hp->text = text;
    Engine::Transform* t = Txt_Hp->transform();
    // The rise is keyed to the transform and the fade to the text, so both are killed. Otherwise a
    // second hit within half a second would have the old tweens pulling at the restarted number.
    Engine::Tweens::Kill(t);
    Engine::Tweens::Kill(Txt_Hp.get());
    t->SetPosition(_txtHInitPosion);
    Engine::Color c = Txt_Hp->color;
    c.a = 1;
    Txt_Hp->color = c;
    Txt_Hp->gameObject()->SetActive(true);
    Engine::Tweens::MoveY(t, _txtHInitPosion.y + kDamageRise, kDamageFade);
    // The tween callbacks run after this method has returned, so they hold their own reference and
    // test it before use, and do not reach through the panel.
    Engine::Ref<Engine::Text> text_ = Txt_Hp;
    const Engine::Vector3 home = _txtHInitPosion;
    Engine::Tweens::Fade(
        Txt_Hp.get(), [text_] { return text_ ? text_->color->a : 0.0f; },
        [text_](float a) {
          if (!text_) return;
          Engine::Color col = text_->color;
          col.a = a;
          text_->color = col;
        },
        0, kDamageFade)
        .OnComplete([text_, home] {
          if (!text_) return;
          // Position and alpha are restored before hiding, so the text is ready to be shown again.
          text_->transform()->SetPosition(home);
          Engine::Color col = text_->color;
          col.a = 1;
          text_->color = col;
          text_->gameObject()->SetActive(false);
        });
  }
  UpdateFloodLight(rate);
}

void UIPanel_Battle::OnGameTimeZero(GameCore::IBaseEventData*) {
  if (GameCore::GameUIManager* ui = Game::UIManager()) ui->OpenPanel<UIPanel_GameFail>();
}

void UIPanel_Battle::OnGetMascot(GameCore::IBaseEventData*) {
  // Both limits are needed: a level without mascots leaves SetMascotIcons before it refills the
  // list, so the list's size alone does not tell this level's count.
  if (_curActionMascotIndex < _curLevelMaxMascotCount && _curActionMascotIndex < static_cast<int>(_mascotList.size())) {
    SetShown(_mascotList[static_cast<size_t>(_curActionMascotIndex)], true);
    ++_curActionMascotIndex;
  }
  SetShown(_hpEffect, true);
  // The pending hide is dropped first, so a mascot taken 3 seconds after another keeps the effect
  // up for a full 5 seconds from the second one.
  CancelInvoke("HideHpEffect");
  Invoke("HideHpEffect", kMascotEffectSeconds, [this] { SetShown(_hpEffect, false); });
}

void UIPanel_Battle::OnEnhanceStateRate(GameCore::IBaseEventData* data) {
  // Raised every frame: the exact payload type is checked, with no walk of the class tree.
  auto* payload = GameCore::ExactPayload<GameCore::EventData<CarBeginEnterStuntStateRateData>>(data);
  if (!payload) return;
  const CarBeginEnterStuntStateRateData& rate = payload->value0;
  switch (rate.enhancedState) {
    case EnhancedState::Nitrogen: {
      auto* nitrogen = GameCore::ExactPayload<NitrogenEnterProgerssData>(rate.enhancedStateData);
      if (!nitrogen) return;
      // A begin message switches the effect on and leaves the gauge alone; the other messages
      // carry the fill rate.
      if (nitrogen->isBeginEnterEnhancedState) {
        SetShown(Img_NitrogenEffect, true);
        return;
      }
      if (Img_NitrogenProgress) Img_NitrogenProgress->fillAmount = nitrogen->NitrogenRate;
      break;
    }
    case EnhancedState::Jet: {
      auto* jet = GameCore::ExactPayload<JetEnterProgerssData>(rate.enhancedStateData);
      if (jet && Img_JetProgress) Img_JetProgress->fillAmount = jet->JetRate;
      break;
    }
    default: {
      // With neither state building up, the gauges run down by the frame time, so a full one
      // empties in one second. The step can overshoot zero, hence the floor.
      SetShown(Img_NitrogenEffect, false);
      const float step = Engine::Time::deltaTime();
      for (Engine::Image* gauge : {Img_JetProgress.get(), Img_NitrogenProgress.get()}) {
        if (!gauge) continue;
        if (gauge->fillAmount > 0) gauge->fillAmount -= step;
        if (gauge->fillAmount < 0) gauge->fillAmount = 0;
      }
      break;
    }
  }
}

void UIPanel_Battle::OnEnterEnhanceState(GameCore::IBaseEventData* data) {
  auto* payload = dynamic_cast<GameCore::EventData<CarEnterStuntStateData>*>(data);
  if (!payload) return;
  const CarEnterStuntStateData& state = payload->value0;
  auto* record = dynamic_cast<EnterEnhancedData*>(state.enhancedStateData);
  // Without a usable record the duration is 0, so the effect is hidden again as soon as the wait
  // of 0 seconds ends.
  const float duration = record ? record->EnhancedStateDuration : 0;
  if (state.enhancedState == EnhancedState::Jet) {
    // Without this stop, the routine from an earlier jet would hide the effect partway through the
    // new one.
    StopCoroutine(jetCor);
    SetShown(Img_JetEffect, true);
    ShowJetHint(duration);
    jetCor = StartCoroutine(HideAfter(duration, Img_JetEffect));
  } else if (state.enhancedState == EnhancedState::Nitrogen) {
    StopCoroutine(nitCor);
    SetShown(Img_NitrogenEffect, true);
    auto* nitrogen = dynamic_cast<NitrogenEnhancedStateData*>(record);
    // A record of another type gives a count of 0, for which ShowNitrogenHint shows no hint.
    ShowNitrogenHint(nitrogen ? nitrogen->OverturnCount : 0, duration);
    nitCor = StartCoroutine(HideAfter(duration, Img_NitrogenEffect));
  }
}

void UIPanel_Battle::OnCrashEffect(GameCore::IBaseEventData*) {
  // The parent of the HP bar is what moves, so the whole HP group swells to 1.1, returns to normal
  // size and shakes as one.
  Engine::Transform* group = Img_Hp && Img_Hp->transform()->parent() ? Img_Hp->transform()->parent() : nullptr;
  if (!group) return;
  Engine::Ref<Engine::Transform> ref = group;
  Engine::Tweens::Scale(group, 1.1f, 0.3f).OnComplete([ref] {
    if (ref) Engine::Tweens::Scale(ref.get(), 1.0f, 0.3f);
  });
  Engine::Tweens::ShakePosition(group, 1.5f, 10, 10, 90, false, true);
}

void UIPanel_Battle::OnGoldChange(GameCore::IBaseEventData*) {
  // The event serves as a signal: the number is read from the gold manager and the payload is
  // ignored.
  if (GameCore::GameGoldManager* gold = Game::GoldManager(); gold && Txt_Gold) Txt_Gold->text = std::to_string(gold->Gold());
}

void UIPanel_Battle::OnDiamondChange(GameCore::IBaseEventData*) {
  if (GameCore::GameGoldManager* gold = Game::GoldManager(); gold && Txt_Diamond)
    Txt_Diamond->text = std::to_string(gold->Diamond());
}

// ---- flood light ----

Engine::Color UIPanel_Battle::HpHintColor(float rate) const {
  if (_hpHintColor.empty()) return Engine::Color(1, 0, 0, 0);
  // Rates outside 0 to 1 take the end colours.
  rate = std::clamp(rate, 0.0f, 1.0f);
  for (size_t i = 1; i < _hpHintColor.size(); ++i) {
    const auto& [t1, c1] = _hpHintColor[i];
    const auto& [t0, c0] = _hpHintColor[i - 1];
    // The stops must stand in rising order, since the first one at or above the rate ends the
    // search. A rate of 0.25 lies halfway between the stops 0 and 0.5, giving an alpha of 0.335.
    // Two stops at the same rate would divide by zero, so the later colour is taken.
    if (rate <= t1) return Engine::Color::Lerp(c0, c1, t1 > t0 ? (rate - t0) / (t1 - t0) : 1);
  }
  return _hpHintColor.back().second;
}

void UIPanel_Battle::UpdateFloodLight(float rate) {
  if (!Img_FloodLight) return;
  Img_FloodLight->color = HpHintColor(rate);
  // Below half HP the tint pulses, and at exactly 0.5 it is steady. This method runs on each drain
  // and hit, so the flag prevents a second pulse being started over the first.
  if (rate < 0.5f) {
    if (_floodLightScheduled) return;
    _floodLightScheduled = true;
    InvokeRepeating("FloodLight", 0, 1, [this] {
      if (!Img_FloodLight) return;
      Engine::Ref<Engine::Image> light = Img_FloodLight;
      // The target alpha is read at each beat, so the pulse grows stronger as HP falls. The fade
      // takes half of the one-second period, leaving it time to reach that alpha before the next
      // beat reads it.
      const float to = light->color->a;
      Engine::Color c = light->color;
      c.a = 0;
      light->color = c;
      floodLightCore = Engine::Tweens::Fade(
                           light.get(), [light] { return light ? light->color->a : 0.0f; },
                           [light](float a) {
                             if (!light) return;
                             Engine::Color col = light->color;
                             col.a = a;
                             light->color = col;
                           },
                           to, 0.5f)
                           .SetEase(Engine::Ease::OutQuad);
    });
  } else if (_floodLightScheduled) {
    CancelInvoke("FloodLight");
    _floodLightScheduled = false;
    // Cancelling stops later beats only. A fade already under way is killed through its handle, so
    // it cannot write over the steady colour set above.
    floodLightCore.Kill();
  }
}

// ---- operations others call ----

void UIPanel_Battle::OnClickController(bool isForward) {
  GameCore::SelfUIButton* button = isForward ? Btn_MotorTorque.get() : Btn_BrakeTorque.get();
  if (!button) return;
  Engine::PointerEventData data(-1, Engine::Input::mousePosition());
  // The handler is called directly, not through a raycast, so this still works in a replay, where
  // the pedals' images take no pointer input.
  button->OnPointerDown(data);
}

void UIPanel_Battle::ReleaseController(bool isForward) {
  GameCore::SelfUIButton* button = isForward ? Btn_MotorTorque.get() : Btn_BrakeTorque.get();
  if (!button) return;
  // Uses the same pointer id, -1, as the press in OnClickController.
  Engine::PointerEventData data(-1, Engine::Input::mousePosition());
  button->OnPointerUp(data);
}

void UIPanel_Battle::PlayGetGoldAni(Engine::Transform* origin, Engine::Camera* camera, int goldCount) {
  // Found once (a burst comes with every coin and mascot); a pool switched off flies
  // nothing, as the search would not find it.
  if (!_goldPool) _goldPool = GetComponentInChildren<GoldTweenPool>(true);
  GoldTweenPool* pool = _goldPool.get();
  if (pool && pool->gameObject()->activeInHierarchy())
    pool->PlayGetGoldTween(origin, Img_Gold.get(), camera, goldCount, GetType::List);
}

void UIPanel_Battle::Pause() { SetShown(_mask, true); }

void UIPanel_Battle::ShowNitrogenHint(int lv, float duration) {
  for (auto& hint : Img_OverturnCount) SetShown(hint, false);
  // Levels 1 to 3 map to array places 0 to 2, so level 2 shows the second hint. Any other level
  // leaves all three hidden.
  if (lv < 1 || lv > 3) return;
  Engine::Ref<Engine::GameObject> hint = Img_OverturnCount[lv - 1];
  SetShown(hint, true);
  // The level is part of the timer's name, so hints of different levels have separate timers, and
  // each timer hides the hint it was started for.
  Invoke("NitrogenHint" + std::to_string(lv), duration, [hint] { SetShown(hint, false); });
}

void UIPanel_Battle::ShowJetHint(float duration) {
  SetShown(Img_Wheelbarrow, true);
  Engine::Ref<Engine::GameObject> hint = Img_Wheelbarrow;
  Invoke("JetHint", duration, [hint] { SetShown(hint, false); });
}

void UIPanel_Battle::OnClickSetting() {
  // Leaving a replay ends the film; the window takes the player back.
  if (ReplayMode::Active() && ReplayMode::Leave()) return;
  GameCore::Game::ExitLevle();
}

}  // namespace GameCode
