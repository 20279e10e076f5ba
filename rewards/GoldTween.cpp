/*
 * Flies one reward icon to a target with tweens. The two PlayTween methods are for pooled icons:
 * the caller places the icon and calls Init first, and the completion callback hands it back
 * through Recycle. PlayMoveScale is for an icon that stays out of the pool, so it only resets the
 * position at the end.
 */
#include "rewards/GoldTween.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rewards/GoldTweenPool.h"

namespace GameCode {

REGISTER_COMPONENT(GoldTween, "GameCode.GoldTween");

void GoldTween::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("durtuation", durtuation);
}

void GoldTween::Awake() {
  _image = GetComponent<Engine::Image>();
  rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
}

void GoldTween::Init(GoldTweenPool* owner) { pool = owner; }

void GoldTween::Recycle() {
  _inFlight = false;
  if (GoldTweenPool* owner = pool.get()) owner->RecycleGold(this);
}

// The icon is shown at once and waits in place during the delay: with 0.3 and the default
// durtuation of 0.5 it lands after 0.8 seconds.
void GoldTween::PlayTween_List(Engine::Vector2 targetpos, float delay) {
  _inFlight = true;
  gameObject()->SetActive(true);
  Engine::Tweens::Move(transform(), {targetpos.x, targetpos.y, 0}, durtuation)
      .SetEase(Engine::Ease::OutQuad)
      .SetDelay(delay)
      .OnComplete([self = Engine::Ref<GoldTween>(this)] {
        // The callback tests its Ref because the icon may be gone before the tween ends.
        if (self) self->Recycle();
      });
}

// Takes 1 second plus the delay: 0.3 to pop up, 0.6 to fly and 0.1 to shrink away.
void GoldTween::PlayTween_Range(Engine::Vector2 targetpos, float delay) {
  _inFlight = true;
  gameObject()->SetActive(true);
  Engine::Transform* t = transform();
  Engine::Sequence& seq = Engine::Tweens::NewSequence();
  seq.Append(Engine::Tweens::Scale(t, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack));
  // The wait of a later icon sits between its pop-up and its flight.
  seq.AppendInterval(delay);
  seq.Append(Engine::Tweens::Move(t, {targetpos.x, targetpos.y, 0}, 0.6f).SetEase(Engine::Ease::OutQuad));
  seq.Append(Engine::Tweens::Scale(t, 0.0f, 0.1f).SetEase(Engine::Ease::InBack));
  seq.SetTarget(t);
  seq.OnComplete([self = Engine::Ref<GoldTween>(this)] {
    if (self) self->Recycle();
  });
}

// Here `delay` is the length of both tweens, not a wait before them.
void GoldTween::PlayMoveScale(Engine::Vector3 targetpos, Engine::Vector3 targetScale, Engine::Vector3 startPos,
                              float delay) {
  _inFlight = true;
  gameObject()->SetActive(true);
  Engine::Transform* t = transform();
  t->SetPosition(startPos);
  Engine::Tweens::Scale(t, targetScale, delay);
  Engine::Tweens::Move(t, targetpos, delay).OnComplete([self = Engine::Ref<GoldTween>(this), startPos] {
    if (!self) return;
    self->_inFlight = false;
    self->transform()->SetPosition(startPos);
  });
}

}  // namespace GameCode
