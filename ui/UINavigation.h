#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollList;
class Selectable;
}  // namespace Engine

namespace GameCore {

// Keyboard and controller navigation of one screen: the arrows, the d-pad or the left
// stick move a highlight over the screen's buttons, Enter, Space or A press the one
// highlighted, exactly as a tap does (its onClick), and Escape or B press the screen's
// back button. Only the screen on top navigates: a screen that covers the rest without
// navigation of its own (the HUD, the result and chest screens with their key shortcuts)
// stops it. Inside a scroll list, moving along the list steps its selection by index.
// Key shortcuts on the navigated screen leave Enter, Space, Escape, A and B to it.
//   {"type": "GameCore.UINavigation", "firstSelected": "Panel/Btn_Play", "backButton": "Panel/Btn_Back"}
class UINavigation : public Engine::Behaviour {
 public:
  // Highlighted when the screen opens; the first button in reading order when unset.
  Engine::Ref<Engine::Selectable> firstSelected;
  // Highlighted first when firstSelected is hidden.
  Engine::Ref<Engine::Selectable> fallbackSelected;
  // Left and right are this list's own (it steps itself), except in a row of buttons.
  Engine::Ref<Engine::ScrollList> sidewaysList;
  // Pressed by Escape and B; none when unset.
  Engine::Ref<Engine::Button> backButton;
  // Seconds a held direction waits before it repeats, and between repeats.
  float repeatDelay = 0.4f;
  float repeatInterval = 0.12f;

  // The navigation that reads the keys this frame, or null.
  static UINavigation* Top();
  // While `blocked` says so the keys belong to something else (a tutorial step that
  // waits for its own confirm), and no screen navigates.
  static void SetBlocker(std::function<bool()> blocked);
  // While `covered` says so something drawn over every screen (a full-screen ad) has
  // the keys and the controller: no screen navigates and no key shortcut presses.
  static void SetCover(std::function<bool()> covered);
  static bool Covered();

  Engine::Selectable* Current() const { return _current.get(); }
  // Whether `selectable` lies on the screen this navigation belongs to.
  bool Navigates(const Engine::Selectable& selectable) const;
  // Highlights `target` (a button, slider or input field of this screen).
  void Select(Engine::Selectable* target);
  // Highlights the list's cell of `index` once the list shows it.
  void SelectInList(Engine::ScrollList* list, int index);
  // Forgets the highlight: the next frame starts again at firstSelected.
  void ResetSelection();
  Engine::RectTransform* Highlight() const { return _highlight.get(); }
  // After the scroll lists have placed their cells.
  int ExecutionOrder() const override { return 20; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void Describe(Engine::Fields& fields) override;

 private:
  void ReadInput();
  void FollowPointer();
  bool SidewaysListActive() const;
  bool InSidewaysList(const Engine::Selectable& s) const;
  // Whether another button shares the row of `s` (its height overlaps theirs).
  bool HasRowNeighbour(const Engine::Selectable& s) const;
  void ShareArrowKeys();
  void EnsureCurrent();
  void Move(Engine::Vector2 direction);
  bool MoveInList(Engine::Vector2 direction);
  bool MoveSlider(Engine::Vector2 direction);
  void Confirm();
  bool Usable(const Engine::Selectable* selectable) const;
  Engine::Selectable* FirstInReadingOrder() const;
  void MakeHighlight();
  void PlaceHighlight();

  Engine::Ref<Engine::Selectable> _current;
  bool _autoPlaced = false;
  Engine::Ref<Engine::RectTransform> _highlight;
  Engine::Ref<Engine::ScrollList> _pendingList;
  int _pendingIndex = -1;
  Engine::Vector2 _heldDirection;
  float _heldFor = 0;
  float _sinceRepeat = 0;
  int _enabledFrame = -1;
  unsigned long long _enableOrder = 0;
};

}  // namespace GameCore
