/*
 * Builds the tweens shared by the show and hide modes and returns them by reference, so a caller
 * can chain its update mode and completion action. The fade's accessors and the completion actions
 * run later, so they hold an Engine::Ref and test it before use.
 */
#include "ui/UITransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIBasePanel.h"

namespace GameCore::UITransition {

Engine::Vector2 RectSize(const Engine::Transform& node) {
  if (auto* rect = dynamic_cast<const Engine::RectTransform*>(&node)) {
    Engine::Rect r = rect->rect();
    return {r.width, r.height};
  }
  // With a size of zero, a slide by the node's own size starts at 0 and has no distance to cover.
  return {0, 0};
}

void SetAnchoredPosition(Engine::Transform& node, Engine::Vector2 position) {
  if (auto* rect = dynamic_cast<Engine::RectTransform*>(&node)) {
    rect->SetAnchoredPosition(position);
  } else {
    // Keeps the node's z and replaces x and y.
    node.SetLocalPosition({position.x, position.y, node.localPosition().z});
  }
}

Engine::CanvasGroup& Group(Engine::GameObject& object) {
  if (auto* group = object.GetComponent<Engine::CanvasGroup>()) return *group;
  return *object.AddComponent<Engine::CanvasGroup>();
}

Engine::Tween& SlideIn(Engine::Transform& node, bool horizontal, float offset, float duration) {
  // The other axis is reset to 0 too: a horizontal slide with offset -300 starts at {-300, 0}.
  SetAnchoredPosition(node, horizontal ? Engine::Vector2{offset, 0} : Engine::Vector2{0, offset});
  return horizontal ? Engine::Tweens::LocalMoveX(&node, 0, duration) : Engine::Tweens::LocalMoveY(&node, 0, duration);
}

Engine::Tween& SlideOut(Engine::Transform& node, bool horizontal, float to, float duration) {
  // Nothing is placed first, so the move starts from wherever an earlier tween left the node.
  return horizontal ? Engine::Tweens::LocalMoveX(&node, to, duration) : Engine::Tweens::LocalMoveY(&node, to, duration);
}

Engine::Tween& FadeGroup(Engine::CanvasGroup& group, float to, float duration) {
  Engine::Ref<Engine::CanvasGroup> ref = &group;
  return Engine::Tweens::Fade(
      &group, [ref] { return ref ? ref->alpha : 0.0f; },
      [ref](float alpha) {
        if (ref) ref->alpha = alpha;
      },
      to, duration);
}

std::function<void()> OpenWhenDone(UIBasePanel& panel) {
  Engine::Ref<UIBasePanel> ref = &panel;
  // The serial is read when the show starts, not inside the action, where it would match itself.
  // If it is 3 here and 4 at completion, the panel was closed in between and Open is skipped.
  const int closes = panel.CloseSerial();
  return [ref, closes] {
    // Closed while it was showing: it stays closed.
    if (ref && ref->CloseSerial() == closes) ref->Open();
  };
}

std::function<void()> CloseWhenDone(UIBasePanel& panel) {
  Engine::Ref<UIBasePanel> ref = &panel;
  return [ref] {
    if (ref) ref->Close();
  };
}

std::function<void()> SetActiveWhenDone(Engine::Transform& node, bool active) {
  Engine::Ref<Engine::Transform> ref = &node;
  return [ref, active] {
    if (ref) ref->gameObject()->SetActive(active);
  };
}

}  // namespace GameCore::UITransition
