/*
 * Turns a message from the list into a level's look and sends taps on to the selection panel.
 * SetContent parses the id, takes the level's data and picture from the parent UPanel_SelectLv,
 * and sets isUnlock and levelIndex, which OnClickCell uses to start the level or show a toast.
 * Position is handled apart from content: SetPosition stores the offset and ApplyPosition turns it
 * into a scale, again at each enable.
 */
#include "screens/LvChildCell.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "audio/GameAudioManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "game/Profile.h"
#include "screens/UPanel_SelectLv.h"
#include "ui/UIMsg.h"

namespace GameCode {

REGISTER_COMPONENT(LvChildCell, "GameCode.LvChildCell");

namespace {

// Leaves null objects and those already in the wanted state alone.
void SetActive(Engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace

void LvChildCell::Describe(Engine::Fields& fields) {
  ScrollListCell::Describe(fields);
  fields("Img_Trophy", Img_Trophy)("Img_TrophyMax", Img_TrophyMax)("Img_TrophyLock", Img_TrophyLock)(
      "Img_Center", Img_Center)("Txt_Mascot", Txt_Mascot)("Img_Lock", Img_Lock)("Txt_Level", Txt_Level)(
      "Btn_Cell", Btn_Cell);
}

void LvChildCell::Awake() {
  _lvPanel = gameObject()->GetComponentInParent<UPanel_SelectLv>();
  if (Btn_Cell) Btn_Cell->onClick.AddListener([this] { OnClickCell(); });
}

void LvChildCell::OnEnable() { ApplyPosition(); }

void LvChildCell::SetContent(const std::string& message) {
  gameObject()->SetName(message);
  int id = -1;
  auto [end, error] = std::from_chars(message.data(), message.data() + message.size(), id);
  // Covers content that arrives before Awake has found the panel.
  if (!_lvPanel) _lvPanel = gameObject()->GetComponentInParent<UPanel_SelectLv>();
  // from_chars needs a number at the front that fits an int: "12" gives 12, while an empty message
  // or "abc" is an error. The cell then keeps the level data it had.
  if (error != std::errc() || !_lvPanel) return;
  const auto& levels = _lvPanel->AllLevelData();
  auto found = levels.find(id);
  if (found == levels.end()) {
    GameCore::Message::Warning("LvChildCell: no level " + message + " in the level table");
    return;
  }
  _levelInfo = found->second;
  if (Img_Center) Img_Center->sprite = _lvPanel->LevelBg(id);
  const Profile* profile = GameCore::Game::Profile();
  // The level equal to UnLockLevel is open too: at 3, ids 0 to 3 are open and 4 is locked. Without
  // a profile the cell shows as locked.
  isUnlock = profile && profile->UnLockLevel() >= id;
  levelIndex = id;
  gameObject()->SetName("Level_" + std::to_string(id));

  const int current = _levelInfo.LevelCurrentMascotCount, max = _levelInfo.LevelMaxMascotCount;
  // Reaching the maximum counts as full, so a level whose maximum is 0 gets the full trophy at
  // 0/0.
  const bool full = current >= max;
  SetActive(Img_Trophy.get(), isUnlock && !full);
  SetActive(Img_TrophyMax.get(), isUnlock && full);
  SetActive(Img_TrophyLock.get(), !isUnlock);
  if (Txt_Mascot) {
    Txt_Mascot->color = !isUnlock ? Engine::Color{0, 0, 0, 1}
                        : full    ? Engine::Color{1, 235.0f / 255, 4.0f / 255, 1}
                                  : Engine::Color{1, 1, 1, 1};
    const std::string count = std::to_string(current) + "/" + std::to_string(max);
    Txt_Mascot->text = (current < max ? "<color=red>" : "<color=yellow>") + count + "</color>";
  }
  SetActive(Img_Lock.get(), !isUnlock);
  if (Txt_Level) Txt_Level->text = "Level  " + std::to_string(id + 1);
}

void LvChildCell::OnClickCell() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (isUnlock) {
    UPanel_SelectLv::EnterGame(levelIndex, false);
  } else {
    // Labels show the id plus one, so the bare id is the label of the level before: a tap on a
    // locked "Level  5" (id 4) names 4.
    GameCore::UIMsg::ShowToast("Unlocked after completing all levels in Chapter <color=red>" +
                               std::to_string(levelIndex) + "</color>");
  }
}

void LvChildCell::SetPosition(float position) {
  currentPosition = position;
  ApplyPosition();
}

// Cells grow towards the middle of the list and shrink towards its edges.
void LvChildCell::ApplyPosition() {
  // Offsets beyond 2 cells count as 2, which keeps the scale between 0.82 and 1: offset 0 gives 1,
  // -1 gives 0.91, and 3 gives 1 - 0.09 * 2 = 0.82.
  const float away = std::min(std::abs(currentPosition), 2.0f);
  const float scale = 1.0f - 0.09f * away;
  transform()->SetLocalScale({scale, scale, 1});
}

}  // namespace GameCode
