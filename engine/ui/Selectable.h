#pragma once
#include <cstdint>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace Engine {

// The base of interactive widgets: it follows the pointers over it and pressing it and
// shows its state by tinting its target graphic (and optionally shrinking while pressed).
// Several pointers may be inside or down at once; the state counts them all.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic the tint goes on; the object's own graphic when not set.
  Ref<Graphic> targetGraphic;
  // Local scale factor while pressed; 1 leaves the scale alone.
  float pressedScale = 1;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Its own flag and every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const;
  bool isPointerInside() const { return !inside_.empty(); }
  bool isPointerDown() const { return !down_.empty(); }
  bool hasSelection() const { return hasSelection_; }
  SelectionState currentSelectionState() const { return state_; }
  // Makes this the selected object of the event system.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(PointerEventData& eventData) override;
  void OnDeselect(PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Describe(Fields& fields) override;

 protected:
  // Recomputes the state and starts the transition when it changed.
  void EvaluateState(bool instant = false);
  virtual void OnStateChanged(SelectionState from, SelectionState to) {}

 private:
  SelectionState ComputeState() const;
  void ApplyTransition(SelectionState state, bool instant);
  void ClearPointers();

  bool interactable_ = true;
  // The change and tree counts when Update last evaluated the state.
  bool evaluated_ = false;
  std::uint64_t changesSeen_ = 0;
  unsigned long long treesSeen_ = 0;
  bool hasSelection_ = false;
  std::set<int> inside_, down_;
  SelectionState state_ = SelectionState::Normal;
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float fade_ = 1;
  bool scaled_ = false;
  Vector3 unpressedScale_ = Vector3::one();
};

TR_NAMED_ENUM(Selectable::Transition, "None", "ColorTint");

}  // namespace Engine
