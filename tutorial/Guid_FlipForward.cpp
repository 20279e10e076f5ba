#include "tutorial/Guid_FlipForward.h"

#include "game/Game.h"
#include "game/Profile.h"
#include "game/ReplayMode.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"

namespace GameCode {

REGISTER_UI_PANEL(Guid_FlipForward, "GameCode.Guid_FlipForward", GameCore::UILayer::Mask);

void Guid_FlipForward::MarkDone() {
  _completed = true;
  _completedInFilm = ReplayMode::Active();
}

void Guid_FlipForward::OnDestroy() {
  // This step's flag goes with its panel, so the back flip can only follow in a later jump.
  // Seen in a film, it is done for the film only (and not at all once the film is over).
  if (_completed && _completedInFilm) {
    if (ReplayMode::Active()) ReplayMode::GuideDone(static_cast<int>(GuidType()));
  } else if (_completed) {
    if (Profile* profile = GameCore::Game::Profile()) profile->FlipForwardGuidSucceed();
  }
  BaseFlipGuid::OnDestroy();
}

void Guid_FlipForward::ClosePanelSelf() {
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<Guid_FlipForward>(5);
}

}  // namespace GameCode
