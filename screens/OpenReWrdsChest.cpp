/*
 * Draws a chest from separate images and opens it with tweens. SetAnimation is the reset: it kills
 * running tweens, puts the parts back in the closed pose and, if the time scale is above 0, starts
 * the opening at once; otherwise the pose holds until SetTimeScale raises it. _playing keeps an
 * opening from starting twice, and _opened, set by a timer, lets Update turn the glow.
 */
#include "screens/OpenReWrdsChest.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace GameCode {

REGISTER_COMPONENT(OpenReWrdsChest, "GameCode.OpenReWrdsChest");

void OpenReWrdsChest::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("glow", glow)("body", body)("lid", lid)("lockImage", lockImage)("lidOpenAngle", lidOpenAngle)(
      "openSeconds", openSeconds);
}

void OpenReWrdsChest::SetSkin(const std::string& skin) {
  // Unknown skins draw as the golden chest.
  _skin = skin == "1" || skin == "2" ? skin : "3";
  const std::string base = "Sprites/Menu/Chest_" + _skin;
  if (body) body->sprite = Engine::Resources::Load<Engine::Sprite>(base + "_Body");
  if (lid) lid->sprite = Engine::Resources::Load<Engine::Sprite>(base + "_Lid");
  if (lockImage) lockImage->sprite = Engine::Resources::Load<Engine::Sprite>(base + "_Lock");
}

void OpenReWrdsChest::SetAnimation(const std::string&, bool) {
  _playing = false;
  _opened = false;
  // Ends the timer sequence, which has this object as its target; left running, it would mark the
  // chest opened too early in the next opening. The loop below does the same for the tweens on
  // each part and its transform.
  Engine::Tweens::Kill(this);
  for (Engine::Image* part : {glow.get(), lid.get(), lockImage.get()}) {
    if (!part) continue;
    Engine::Tweens::Kill(part);
    Engine::Tweens::Kill(part->transform());
  }
  if (lid) lid->transform()->SetLocalEulerZ(0);
  if (lockImage) {
    lockImage->gameObject()->SetActive(true);
    lockImage->transform()->SetLocalScale(Engine::Vector3::one());
    lockImage->SetAlpha(1);
  }
  if (glow) {
    glow->SetAlpha(0);
    glow->transform()->SetLocalScale({0.6f, 0.6f, 1});
  }
  if (_timeScale > 0) PlayOpening();
}

void OpenReWrdsChest::SetTimeScale(float timeScale) {
  // Only the step from 0 or below to above 0 starts the opening; going from 1 to 2 does not.
  const bool start = _timeScale <= 0 && timeScale > 0;
  _timeScale = timeScale;
  if (start && !_opened) PlayOpening();
}

void OpenReWrdsChest::PlayOpening() {
  // _playing stays set after the opening has ended, so only SetAnimation makes another one
  // possible.
  if (_playing) return;
  _playing = true;
  // The lock pops off, the lid swings back on its hinge, light pours out.
  if (lockImage) {
    Engine::Transform* t = lockImage->transform();
    Engine::Tweens::Scale(t, 1.4f, openSeconds * 0.4f).SetEase(Engine::Ease::OutBack);
    Engine::UITweens::Fade(lockImage.get(), 0, openSeconds * 0.4f).SetDelay(openSeconds * 0.2f);
  }
  if (lid)
    Engine::Tweens::LocalRotate(lid->transform(), lidOpenAngle, openSeconds)
        .SetDelay(openSeconds * 0.3f)
        .SetEase(Engine::Ease::OutBack);
  if (glow) {
    Engine::UITweens::Fade(glow.get(), 1, openSeconds).SetDelay(openSeconds * 0.5f);
    Engine::Tweens::Scale(glow->transform(), 1.1f, openSeconds * 1.5f).SetDelay(openSeconds * 0.5f);
  }
  // Timed to the end of the lid's swing, 0.3 of delay plus 1 of movement: with openSeconds at 0.45
  // that is 0.585 s. The glow is still growing then and stops at 0.5 + 1.5 = 2 times openSeconds,
  // 0.9 s.
  Engine::Tweens::NewSequence()
      .AppendInterval(openSeconds * 1.3f)
      .AppendCallback([self = Engine::Ref<OpenReWrdsChest>(this)] {
        // The chest may be destroyed before the timer runs out, so the reference is tested first.
        if (self) self->_opened = true;
      })
      .SetTarget(this);
}

void OpenReWrdsChest::Update() {
  // The light turns slowly once the chest is open.
  if (_opened && glow) {
    Engine::Transform* t = glow->transform();
    // 20 degrees a second, a full turn in 18 seconds.
    t->SetLocalEulerZ(t->localEulerAngles().z + 20 * Engine::Time::deltaTime());
  }
}

}  // namespace GameCode
