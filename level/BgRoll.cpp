/*
 * Scrolls one background strip in its parent's coordinates. Start measures the strip and spreads a
 * row out by rank; after that Update slides it left, asks LeftTheView whether it has gone, and if
 * so sets it down behind the strip it follows. That step reads the followed strip's width, which
 * is 0 until that strip's own Start has run.
 */
#include "level/BgRoll.h"

#include "config/Consts.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(BgRoll, "GameCode.BgRoll");

float BgRoll::MeasureWidth() const {
  if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) return rect->rect().width;
  if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) return sprite->bounds().width;
  return 0;
}

void BgRoll::SetNextSprite(BgRoll* spriteNext) {
  _spriteRelevancy = spriteNext;
  _spriteNextWidth = spriteNext ? spriteNext->Width() : 0;
}

void BgRoll::Start() {
  _spriteWidth = MeasureWidth();
  Engine::Vector3 local = transform()->localPosition();
  // Rank 0 stays where it was placed; with a width of 20, rank 2 starts 40 further right.
  local.x += static_cast<float>(Ranked) * _spriteWidth;
  transform()->SetLocalPosition(local);
  if (Engine::GameObject* player = Engine::GameObject::FindWithTag(Consts::Tag_Player)) {
    _playerTrans = player->transform();
    _playerCarController = player->GetComponentInParent<PlayerCarController>();
  }
  _lastCarPos = transform()->position();
  if (!MainCamera) MainCamera = Engine::Camera::main();
  for (Engine::Canvas* canvas : transform()->root()->gameObject()->GetComponentsInChildren<Engine::Canvas>()) {
    _topmostCanvas = canvas;
    if (auto* scaler = canvas->GetComponent<Engine::CanvasScaler>()) _referenceWidth = scaler->referenceResolution->x;
    break;
  }
  // SetNextSprite stores 0 when it runs before the followed strip has measured itself, so the
  // width is asked for again here.
  if (_spriteRelevancy && _spriteNextWidth == 0) _spriteNextWidth = _spriteRelevancy->Width();
}

bool BgRoll::LeftTheView() const {
  if (isMainUI) {
    const float w = _referenceWidth;
    const float strip = _spriteWidth > 0 ? _spriteWidth : 1;
    // With w = 1920 a strip 1920 wide leaves at -(1600 + 1920) = -3520, and one 960 wide only at
    // -5440.
    return transform()->localPosition().x < -(w / 1.2f + w * w / strip);
  }
  Engine::Camera* camera = MainCamera.get();
  auto* sprite = GetComponent<Engine::SpriteRenderer>();
  if (!camera || !sprite) return false;
  const Engine::Rect box = sprite->bounds();
  // Viewport x is 0 at the left edge, so the default -0.05 waits until the strip's right end is a
  // twentieth of the view past it.
  return camera->WorldToViewportPoint({box.xMax(), box.center().y, 0}).x <= OutOffectX;
}

void BgRoll::Update() {
  const float dt = Engine::Time::deltaTime();
  Engine::Vector3 local = transform()->localPosition();
  if (PlayerCarController* car = _playerCarController.get()) {
    // _lastCarPos is this strip's own position after its last slide, so the difference is what its
    // parents moved it since. Moves to the left, or of 0.001 units or less, do not scroll.
    const float movedRight = (transform()->position().x - _lastCarPos.x) * 1000;
    const float speed = car->Speed();
    if (movedRight > 1 && speed != 0) local.x -= rollSpeed * speed * dt;
  } else {
    local.x -= rollSpeed * dt;
  }
  transform()->SetLocalPosition(local);
  if (_spriteRelevancy && LeftTheView()) {
    // A followed strip at 10 with width 20 gives 29.8 by default: the negative OffectX overlaps
    // the two by 0.2.
    local.x = _spriteRelevancy->transform()->localPosition().x + _spriteRelevancy->Width() + OffectX;
    transform()->SetLocalPosition(local);
  }
  _lastCarPos = transform()->position();
}

void BgRoll::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("rollSpeed", rollSpeed)("_spriteRelevancy", _spriteRelevancy)("MainCamera", MainCamera)("OutOffectX", OutOffectX)(
      "OffectX", OffectX)("Ranked", Ranked)("isMainUI", isMainUI);
}

}  // namespace GameCode
