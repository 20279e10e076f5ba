/*
 * Derives one visual state for a control from its pointers, the event system's selection and
 * whether it is interactable, and shows it as a tint and a pressed scale. Pointer and selection
 * handlers record their input and call EvaluateState, which works out the state and starts a
 * transition only when it differs. Update evaluates again when outside conditions may have
 * changed, and advances the tint fade. Enabling and disabling forget held pointers and set the
 * look at once.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

// Gives up the event system's selection when turned off, but only if this object is still the one
// selected, so another control's selection isn't cleared.
void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value && hasSelection_) {
    if (UIEventSystem* system = UIEventSystem::Find(); system && system->currentSelectedGameObject() == gameObject())
      system->SetSelectedGameObject(nullptr);
  }
  EvaluateState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Combined(*gameObject()).interactable; }

bool Selectable::IsPressed() const { return isActiveAndEnabled() && isPointerInside() && isPointerDown(); }

void Selectable::Select() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UIEventSystem::Get().SetSelectedGameObject(gameObject());
}

// The order is the priority. A selected control under a pointer shows Highlighted, and one whose
// pointer is held but has slid off shows Selected or Normal, not Pressed.
Selectable::SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown() && isPointerInside()) return SelectionState::Pressed;
  if (isPointerInside()) return SelectionState::Highlighted;
  if (hasSelection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

// instant applies the look again even when the state is unchanged, while OnStateChanged still runs
// only for a real change. state_ is stored first, so code called from here sees the new state.
void Selectable::EvaluateState(bool instant) {
  if (!isActiveAndEnabled()) return;
  SelectionState next = ComputeState();
  if (next == state_ && !instant) return;
  SelectionState before = state_;
  state_ = next;
  ApplyTransition(next, instant);
  if (before != next) OnStateChanged(before, next);
}

void Selectable::ApplyTransition(SelectionState state, bool instant) {
  if (transition == Transition::ColorTint) {
    Color target;
    switch (state) {
      case SelectionState::Normal: target = colors.normalColor; break;
      case SelectionState::Highlighted: target = colors.highlightedColor; break;
      case SelectionState::Pressed: target = colors.pressedColor; break;
      case SelectionState::Selected: target = colors.selectedColor; break;
      case SelectionState::Disabled: target = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    target = {target.r * m, target.g * m, target.b * m, target.a * m};
    Graphic* g = targetGraphic.get();
    // Starts from the tint now shown, so a fade that interrupts another continues without a jump.
    tintFrom_ = g ? g->tint() : target;
    tintTo_ = target;
    // fade_ runs from 0 to 1, where 1 means finished. A duration of 0 or less is finished at once,
    // which leaves Update no fade to divide by it.
    fade_ = instant || colors.fadeDuration <= 0 ? 1.0f : 0.0f;
    if (g && fade_ >= 1) g->SetTint(target);
  }
  if (pressedScale != 1) {
    const bool pressed = state == SelectionState::Pressed;
    // scaled_ makes sure the original scale is saved once per press. Without it, applying Pressed
    // twice with a pressedScale of 0.9 would shrink a scale of 1 to 0.81 and lose the value to
    // restore.
    if (pressed && !scaled_) {
      unpressedScale_ = transform()->localScale();
      transform()->SetLocalScale(unpressedScale_ * pressedScale);
      scaled_ = true;
    } else if (!pressed && scaled_) {
      transform()->SetLocalScale(unpressedScale_);
      scaled_ = false;
    }
  }
}

void Selectable::Update() {
  // The pointers, the selection and interactable evaluate the state as they change;
  // what else it reads (groups above, activity, enabled states) moves the UI's change
  // count or the tree count. While neither moves, the state stands.
  const std::uint64_t changes = ChangeStamp::total();
  const unsigned long long trees = Transform::treeChanges();
  // The counts were read before evaluating, so if EvaluateState itself moves one, the next frame
  // checks again.
  if (!evaluated_ || changes != changesSeen_ || trees != treesSeen_) {
    EvaluateState();
    evaluated_ = true;
    changesSeen_ = changes;
    treesSeen_ = trees;
  }
  if (fade_ < 1) {
    // With a fadeDuration of 0.1, a frame of 0.02 s adds 0.2, so the fade takes five frames.
    fade_ = std::min(1.0f, fade_ + Time::unscaledDeltaTime() / colors.fadeDuration);
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::Lerp(tintFrom_, tintTo_, fade_));
  }
}

void Selectable::OnPointerDown(PointerEventData& d) {
  if (IsInteractable()) UIEventSystem::Get().SetSelectedGameObject(gameObject());
  // Recorded even when not interactable, so a control that becomes interactable under a held
  // pointer shows Pressed. Entries go by pointer id, so lifting one finger doesn't remove
  // another's.
  down_.insert(d.pointerId);
  EvaluateState();
}

void Selectable::OnPointerUp(PointerEventData& d) {
  down_.erase(d.pointerId);
  EvaluateState();
}

void Selectable::OnPointerEnter(PointerEventData& d) {
  inside_.insert(d.pointerId);
  EvaluateState();
}

// The press stays in down_, so sliding back on with the pointer still held shows Pressed again.
void Selectable::OnPointerExit(PointerEventData& d) {
  inside_.erase(d.pointerId);
  EvaluateState();
}

void Selectable::OnSelect(PointerEventData&) {
  hasSelection_ = true;
  EvaluateState();
}

void Selectable::OnDeselect(PointerEventData&) {
  hasSelection_ = false;
  EvaluateState();
}

// Clearing evaluated_ makes the next Update evaluate even if neither count moved. The state itself
// isn't changed here; the callers set it.
void Selectable::ClearPointers() {
  evaluated_ = false;
  inside_.clear();
  down_.clear();
  hasSelection_ = false;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // Whatever held it before it was disabled no longer does.
  ClearPointers();
  // Set directly and not through EvaluateState, so enabling shows the right look without a fade or
  // an OnStateChanged call.
  state_ = ComputeState();
  ApplyTransition(state_, true);
}

// Puts back the unpressed scale and a white tint, so nothing of the last state stays on the
// object, and ends any running fade. OnStateChanged isn't called.
void Selectable::OnDisable() {
  ClearPointers();
  if (scaled_) {
    transform()->SetLocalScale(unpressedScale_);
    scaled_ = false;
  }
  if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white());
  fade_ = 1;
  state_ = SelectionState::Normal;
}

void Selectable::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("interactable", interactable_)("transition", transition)("targetGraphic", targetGraphic)(
      "normalColor", colors.normalColor)("highlightedColor", colors.highlightedColor)(
      "pressedColor", colors.pressedColor)("selectedColor", colors.selectedColor)(
      "disabledColor", colors.disabledColor)("colorMultiplier", colors.colorMultiplier)(
      "fadeDuration", colors.fadeDuration)("pressedScale", pressedScale);
  // Reading writes interactable_ without going through SetInteractable, so the next Update has to
  // work out the state again.
  if (fields.reading()) evaluated_ = false;
}

}  // namespace Engine
