/*
 * Each enabling resets scale and alpha, then runs two tweens of equal length, growth from 0.6 to
 * 1.25 and a fade to 0; the end of the growth switches the object off.
 */
#include "screens/UpgradeAni.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace GameCode {

REGISTER_COMPONENT(UpgradeAni, "GameCode.UpgradeAni");

void UpgradeAni::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("duration", duration);
}

void UpgradeAni::OnEnable() {
  Engine::Transform* t = transform();
  // Stops tweens left from an earlier showing; the fade names this transform as its target, so it
  // is covered too.
  Engine::Tweens::Kill(t);
  t->SetLocalScale({0.6f, 0.6f, 1});
  Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>();
  if (group) group->alpha = 1;
  Engine::Ref<UpgradeAni> self(this);
  Engine::Tweens::Scale(t, 1.25f, duration).SetEase(Engine::Ease::OutBack).SetUpdate(true).OnComplete([self] {
    if (UpgradeAni* ani = self.get()) ani->PlayerComplete();
  });
  if (group) {
    Engine::Tweens::To([group] { return group->alpha.value(); }, [group](float a) { group->alpha = a; }, 0.0f, duration)
        .SetTarget(t)
        .SetEase(Engine::Ease::InQuad)
        .SetUpdate(true);
  }
}

void UpgradeAni::PlayerComplete() { gameObject()->SetActive(false); }

}  // namespace GameCode
