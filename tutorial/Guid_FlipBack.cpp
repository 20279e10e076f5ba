/*
 * Supplies the back flip step's own parts: when it may become ready, which profile flag it clears
 * and how its panel closes.
 */
#include "tutorial/Guid_FlipBack.h"

#include "game/Game.h"
#include "game/GameManager.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_FlipBack, "GameCode.Guid_FlipBack", GameCore::UILayer::Mask);

bool Guid_FlipBack::MayBecomeReady() const {
  const ::GameManager* manager = GameCore::Game::GameManager();
  const Profile* profile = GameCore::Game::Profile();
  // In a replay, as the recorded run had it.
  const bool forwardDue = ReplayMode::Active() ? ReplayMode::GuideDue(static_cast<int>(GuidType::FlipForward))
                                               : profile && profile->IsShowFlipForwardGuid();
  // The forward flip's flag is cleared only when that step's panel is destroyed, so this stays
  // false until then. A profile is required even in a replay, where its flag is not read.
  return manager && manager->GameState == E_GameState::GameState_Battle && profile && !forwardDue;
}

void Guid_FlipBack::ClearFlag() {
  if (Profile* profile = GameCore::Game::Profile()) profile->FlipBaclGuidSucceed();
}

void Guid_FlipBack::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_FlipBack>(5);
}

}  // namespace GameCode
