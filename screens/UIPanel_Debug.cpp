/*
 * Runs a debug panel: a draggable button opens a dialog that adds gold, flips a stored ad flag and
 * starts a chosen level. Awake wires the buttons and hides the dialog, while Open refreshes the
 * hint and reads the ad flag back from PlayerPrefs. Showing the dialog sets the time scale to 0,
 * and both ways of dismissing it, as well as a successful level start, go through OnClickMask to
 * set it to 1. Dragging and tapping share one button, so isDrag and _dragEndFrame keep a drag's
 * release from opening the dialog.
 */
#include "screens/UIPanel_Debug.h"

#include <algorithm>
#include <charconv>

#include "config/GameDataManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/Message.h"
#include "game/E_GameState.h"
#include "game/Game.h"
#include "game/GameGoldManager.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "ui/GameUIManager.h"
#include "ui/UIDragController.h"
#include "ui/UIMsg.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Debug, "GameCode.UIPanel_Debug", GameCore::UILayer::Mask);

namespace {

constexpr const char* kIsCloseAD = "IsCloseAD";

// The cast keeps the count signed: with an empty table, LevelCount() - 1 is -1 rather than a huge
// unsigned value, which the std::max in StepLevel relies on.
int LevelCount() { return static_cast<int>(GameDataManager::GetInstance()->AllLevelDict().size()); }

// A null button is skipped, so Awake can pass its references without checking each one.
void Listen(Engine::Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

}  // namespace

void UIPanel_Debug::Describe(Engine::Fields& fields) {
  UIBasePanel::Describe(fields);
  fields("Btn_Open", Btn_Open)("Mask", Mask)("Btn_AddGold", Btn_AddGold)("Btn_CloseAllAD", Btn_CloseAllAD)(
      "Btn_StartGame", Btn_StartGame)("Input_Level", Input_Level)("Txt_Hint", Txt_Hint);
}

void UIPanel_Debug::OpenInDevelopmentBuild() {
  // The panel is requested only in debug builds; elsewhere this call does nothing.
  if (!Engine::Application::isDebugBuild()) return;
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->OpenPanel<UIPanel_Debug>();
}

std::string UIPanel_Debug::HintText() { return "请输入0-" + std::to_string(LevelCount() - 1) + "之前的数字"; }

// The label names what the next tap will do, not the current state: with IsCloseAD set it offers
// to turn ads on.
std::string UIPanel_Debug::AdLabel() const { return IsCloseAD ? "开启广告" : "关闭广告"; }

void UIPanel_Debug::Awake() {
  // These four buttons are looked up by path, unlike the fields bound in Describe, so renaming or
  // moving those nodes means changing the strings here.
  _btnCloseMask = Child<Engine::Button>("Mask/Dialog/Btn_Close");
  _btnDim = Child<Engine::Button>("Mask/Dim");
  _btnMinus = Child<Engine::Button>("Mask/Dialog/Level/Btn_Minus");
  _btnPlus = Child<Engine::Button>("Mask/Dialog/Level/Btn_Plus");
  Listen(Btn_Open.get(), [this] { OnClickOpen(); });
  Listen(Btn_AddGold.get(), [this] { OnClickAddGold(); });
  Listen(Btn_CloseAllAD.get(), [this] { OnClickCloseAllAD(); });
  Listen(Btn_StartGame.get(), [this] { OnClickStartGame(); });
  Listen(_btnCloseMask.get(), [this] { OnClickMask(); });
  Listen(_btnDim.get(), [this] { OnClickMask(); });
  Listen(_btnMinus.get(), [this] { StepLevel(-1); });
  Listen(_btnPlus.get(), [this] { StepLevel(1); });
  if (Btn_Open) {
    _drag = Btn_Open->GetComponent<GameCore::UIDragController>();
    if (_drag) {
      _drag->OnDragEvent.AddListener([this](float, float) { OnDrag_BtnOpen(); });
      _drag->OnClickUpEvent.AddListener([this](float, float) {
        // The up event also has to be ignored after a plain press, or _dragEndFrame would be
        // stamped and a tap in that same frame would be swallowed.
        if (isDrag) OnDrageEnd();
      });
    }
  }
  if (Mask) Mask->SetActive(false);
}

void UIPanel_Debug::Open() {
  UIBasePanel::Open();
  if (Txt_Hint) Txt_Hint->text = HintText();
  IsCloseAD = Engine::PlayerPrefs::GetInt(kIsCloseAD, 0) == 1;
  WriteAdLabel();
}

void UIPanel_Debug::WriteAdLabel() {
  // The label is expected on the button's first child; without a child or a Text on it, nothing is
  // written.
  if (!Btn_CloseAllAD || Btn_CloseAllAD->transform()->childCount() == 0) return;
  if (auto* label = Btn_CloseAllAD->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Text>())
    label->text = AdLabel();
}

void UIPanel_Debug::OnClickOpen() {
  // The release of a drag is no tap.
  if (isDrag || _dragEndFrame == Engine::Time::frameCount()) return;
  if (Mask) Mask->SetActive(true);
  Engine::Time::SetTimeScale(0);
  if (Input_Level) Input_Level->SetText("0");
}

void UIPanel_Debug::OnClickMask() {
  // The scale becomes 1 whatever it was before the dialog opened.
  Engine::Time::SetTimeScale(1);
  if (Mask) Mask->SetActive(false);
}

void UIPanel_Debug::OnDrag_BtnOpen() {
  isDrag = true;
  if (!Btn_Open) return;
  const Engine::Pointer* touch = nullptr;
  // The first pointer that has not ended steers the button; with none left it stays where it is.
  for (const Engine::Pointer& p : Engine::Input::pointers())
    if (p.phase != Engine::PointerPhase::Ended) {
      touch = &p;
      break;
    }
  if (!touch) return;
  const Engine::Vector2 screen = Engine::UIEventSystem::Get().screenSize();
  // Clamping keeps the target point on the screen: on a 1080 wide screen, a touch at x = -20
  // counts as 0.
  const Engine::Vector2 at{std::clamp(touch->position.x, 0.0f, screen.x), std::clamp(touch->position.y, 0.0f, screen.y)};
  auto* rect = Engine::AsRect(Btn_Open->transform());
  Engine::RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
  Engine::Vector2 local;
  if (parent && Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, at, local)) {
    // Only x and y follow the pointer; z is carried over.
    const Engine::Vector3 p = Btn_Open->transform()->localPosition();
    Btn_Open->transform()->SetLocalPosition({local.x, local.y, p.z});
  }
}

void UIPanel_Debug::OnDrageEnd() {
  isDrag = false;
  // The frame is remembered because the click may arrive after isDrag is cleared, yet still in
  // this frame.
  _dragEndFrame = Engine::Time::frameCount();
}

void UIPanel_Debug::OnClickAddGold() {
  if (GameCore::GameGoldManager* gold = GameCore::Game::GoldManager()) gold->AddGold(100000, GameCore::AwardType::Debug);
}

void UIPanel_Debug::OnClickCloseAllAD() {
  // With 0 or 1 stored, subtracting from 1 flips it: 0 becomes 1, 1 becomes 0.
  Engine::PlayerPrefs::SetInt(kIsCloseAD, 1 - Engine::PlayerPrefs::GetInt(kIsCloseAD, 0));
  Engine::PlayerPrefs::Save();
  IsCloseAD = !IsCloseAD;
  WriteAdLabel();
}

// The pad has no digits: the two arrows step the level to jump to.
void UIPanel_Debug::StepLevel(int step) {
  if (!Input_Level) return;
  int level = 0;
  const std::string& text = Input_Level->text();
  // Text that does not start with a number leaves level at 0, so a step up from an empty field
  // gives 1.
  std::from_chars(text.data(), text.data() + text.size(), level);
  // Stepping stops at both ends: with 20 levels, 19 plus 1 stays 19 and 0 minus 1 stays 0.
  level = std::clamp(level + step, 0, std::max(0, LevelCount() - 1));
  Input_Level->SetText(std::to_string(level));
}

void UIPanel_Debug::OnClickStartGame() {
  if (!Input_Level) return;
  const std::string& text = Input_Level->text();
  int level = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  // The whole text must be a number. "12a" parses as 12 but stops at the "a", so it is refused
  // here, although StepLevel would accept its leading 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    GameCore::Message::Warning("UIPanel_Debug: \"" + text + "\" is no level index");
    return;
  }
  // Only a row of the level table can be started and unlocked; a larger index would
  // store a progress the table cannot start.
  const auto& levels = GameDataManager::GetInstance()->AllLevelDict();
  // The count check covers gaps in the table's keys and guarantees that levels.at(level) below
  // finds its row.
  if (level < 0 || level >= LevelCount() || !levels.count(level)) {
    GameCore::Message::Warning("UIPanel_Debug: level " + std::to_string(level) + " is outside the level table");
    return;
  }
  if (Engine::SceneManager::BuildIndexOf(levels.at(level).LevelName) < 0) {
    // The toast counts from one: index 4 is shown as "Level 5".
    GameCore::UIMsg::ShowToast("Level " + std::to_string(level + 1) + " is not ready yet", 1);
    return;
  }
  // Time has to run again before the level starts, since the open dialog holds the scale at 0.
  // This comes after the checks, so a refused index leaves the dialog open.
  OnClickMask();
  if (::GameManager* manager = GameCore::Game::GameManager();
      manager && manager->GameState == E_GameState::GameState_Battle)
    GameCore::Game::ExitLevle();
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->DebugClose();
  GameCore::Game::StartLevel(level);
  if (Profile* profile = GameCore::Game::Profile()) profile->DebugUnlockLevel(level);
}

}  // namespace GameCode
