/*
 * Launches bursts of pooled reward icons from one point to another and takes them back as they
 * land. Both PlayGet methods only work out the start position and pass it to Burst, which borrows
 * each icon, ties it to this pool, places it and starts its tween. At the end of its flight the
 * icon calls RecycleGold, which closes the loop. Awake must have run first, as Burst does nothing
 * without the pool object.
 */
#include "rewards/GoldTweenPool.h"

#include <algorithm>
#include <random>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "framework/Message.h"

namespace GameCode {

REGISTER_COMPONENT(GoldTweenPool, "GameCode.GoldTweenPool");

namespace {
// Scatter offsets only decorate; a fixed seed keeps headless runs repeatable.
std::mt19937& Scatter() {
  static std::mt19937 rng(20240611u);
  return rng;
}
}  // namespace

void GoldTweenPool::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("goldTemplate", goldTemplate)("rangeOffect", rangeOffect);
}

void GoldTweenPool::Awake() {
  goldTweenPool = std::make_unique<GameCore::ObjPool<GoldTween>>(goldTemplate.get(), 0, transform());
}

void GoldTweenPool::PlayGetGoldTween(Engine::Transform* origin, Engine::Transform* target, Engine::Camera* camera,
                                     int goldCount, GetType showTypw) {
  if (!origin || !camera) return;
  Engine::Vector3 screen = camera->WorldToScreenPoint(origin->position());
  // The projected depth is replaced by 0, the z at which the flights also end.
  Burst({screen.x, screen.y, 0}, target, goldCount, showTypw);
}

void GoldTweenPool::PlayGetGoldTweenFromUI(Engine::Transform* origin, Engine::Transform* target, int goldCount,
                                           GetType showTypw) {
  if (!origin) return;
  Burst(origin->position(), target, goldCount, showTypw);
}

void GoldTweenPool::Burst(Engine::Vector3 start, Engine::Transform* target, int goldCount, GetType showTypw) {
  if (!target || !goldTweenPool || goldCount <= 0) return;
  // A reward of 250 still shows 10 icons, leaving at 0 to 0.9 seconds.
  const int n = std::min(goldCount, kMaxIcons);
  const Engine::Vector3 to3 = target->position();
  const Engine::Vector2 to{to3.x, to3.y};
  for (int i = 0; i < n; ++i) {
    const float delay = kIconInterval * static_cast<float>(i);
    GoldTween* gold = goldTweenPool->RquestObj();
    if (!gold) {
      GameCore::Message::Error("GoldTweenPool: no icon template to fly");
      return;
    }
    gold->Init(this);
    ++_inFlight;
    if (showTypw == GetType::List) {
      gold->transform()->SetPosition(start);
      gold->PlayTween_List(to, delay);
    } else {
      // By default each offset lies between -50 and 50; rangeOffect must not be negative, as the
      // distribution needs its lower bound first.
      std::uniform_real_distribution<float> dx(-rangeOffect.x, rangeOffect.x), dy(-rangeOffect.y, rangeOffect.y);
      const float ox = dx(Scatter());
      const float oy = dy(Scatter());
      gold->transform()->SetPosition({start.x + ox, start.y + oy, 0});
      gold->PlayTween_Range(to, delay);
    }
  }
}

void GoldTweenPool::PlayLvBoxAnim(Engine::Transform* target, Engine::Vector3 startPos, float duration) {
  if (!target || !goldTemplate) return;
  // The template itself flies, so this flight is not counted in _inFlight and does not end in
  // RecycleGold.
  goldTemplate->PlayMoveScale(target->position(), target->localScale(), startPos, duration);
}

void GoldTweenPool::RecycleGold(GoldTween* gold) {
  if (!gold || !goldTweenPool) return;
  _inFlight = std::max(0, _inFlight - 1);
  goldTweenPool->RecycleObj(gold);
}

}  // namespace GameCode
