/*
 * A pickup that pays out once when the car touches it, then removes itself. Start switches off an
 * object that has no sprite to show; for the others the trigger gives the award, then plays the
 * sound and the HUD's gold animation.
 */
#include "level/AwardProp.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Message.h"
#include "game/Game.h"
#include "level/PropHelpers.h"
#include "screens/UIPanel_Battle.h"
#include "ui/GameUIManager.h"

namespace GameCode {

REGISTER_COMPONENT(AwardProp, "GameCode.AwardProp");

void AwardProp::Start() {
  auto* art = GetComponent<Engine::SpriteRenderer>();
  if (!art || !art->sprite) {
    GameCore::Message::Warning("AwardProp " + PropHelpers::ObjectPath(gameObject()) + " has no sprite; it is left out");
    gameObject()->SetActive(false);
  }
}

void AwardProp::OnTriggerEnter2D(Engine::Collider2D& other) {
  if (_collected || !PropHelpers::IsCarCollider(other)) return;
  // Set before the award, so another car collider entering before the object is gone pays nothing
  // more.
  _collected = true;
  GetAward();
  PropHelpers::PlayAt(_GetGoldClip.get(), transform()->position());
  // The award is already given here; without a UI manager or battle panel only the animation is
  // skipped.
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager())
    if (auto* hud = ui->GetPanel<UIPanel_Battle>()) hud->PlayGetGoldAni(transform(), PropHelpers::LevelCamera(), _goldCount);
  Engine::Destroy(gameObject());
}

void AwardProp::Describe(Engine::Fields& fields) {
  BaseProp::Describe(fields);
  fields("_GetGoldClip", _GetGoldClip);
}

}  // namespace GameCode
