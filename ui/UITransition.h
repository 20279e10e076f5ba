#pragma once
#include <functional>

#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace Engine

namespace GameCore {

class UIBasePanel;

// The moves, fades and scales the show and hide modes are made of. Every tween runs on
// game time with the tween library's default ease.
namespace UITransition {

// The width and height of the node's own UI rectangle now (zero for a plain node).
Engine::Vector2 RectSize(const Engine::Transform& node);
// Places the node by its UI anchored position (its local position for a plain node).
void SetAnchoredPosition(Engine::Transform& node, Engine::Vector2 position);
// The node's group-opacity component, added when it has none.
Engine::CanvasGroup& Group(Engine::GameObject& object);

// From `offset` (anchored position) back to 0 on one local axis.
Engine::Tween& SlideIn(Engine::Transform& node, bool horizontal, float offset, float duration);
// From where it is to `to` on one local axis.
Engine::Tween& SlideOut(Engine::Transform& node, bool horizontal, float to, float duration);
Engine::Tween& FadeGroup(Engine::CanvasGroup& group, float to, float duration);

// Completion actions that do nothing once the panel or node is gone.
std::function<void()> OpenWhenDone(UIBasePanel& panel);
std::function<void()> CloseWhenDone(UIBasePanel& panel);
std::function<void()> SetActiveWhenDone(Engine::Transform& node, bool active);

}  // namespace UITransition
}  // namespace GameCore
