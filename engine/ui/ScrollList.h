#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class GameObject;
class RectTransform;
class ScrollRect;

// A list of itemCount items in a scroll rect, of which only the cells in view exist:
// cells are copies of one template, bound to their item by a callback, and recycled as
// they scroll out of view. The list runs along the scroll rect's vertical axis (top to
// bottom) unless that is off, then along the horizontal one (left to right).
//
// Items carry a text. A cell is given its item through the ScrollListCell components on
// its root (else its first Text shows the item's text), then through the binder.
//
// A cell with a Button on its root selects its item when clicked; with snapToCell the
// list settles on the cell nearest the middle after a drag and selects it, and the mouse
// wheel steps the selection one cell a notch. With arrowKeys the arrow keys along the
// list and the controller's d-pad and left stick step it too.
class ScrollList : public Behaviour, public IScrollHandler {
 public:
  using Binder = std::function<void(GameObject& cell, int index)>;
  // `offset`: the cell's distance from the middle of the view, in cells (0 = centred).
  using PositionCallback = std::function<void(GameObject& cell, int index, float offset)>;

  // The scroll rect on this object when not set.
  Ref<ScrollRect> scrollRect;
  // An object of the same file (hidden once the list starts), or a template path.
  Ref<GameObject> cellTemplate;
  std::string cellPrefab;
  // Along the scroll axis; 0 takes the template's own size.
  float cellSize = 0;
  float spacing = 0;
  RectOffset padding;
  bool snapToCell = false;
  // Room at both ends so the first and last cells can sit in the middle of the view.
  bool centerEnds = false;
  // Keys and the controller step the selection (only while the list is shown).
  bool arrowKeys = false;
  // Stepping past the last item comes back to the first, and the other way.
  bool wrapAround = false;
  // Reported whenever the selection changes: a tap, a snap after a drag, the wheel, keys.
  UIEvent<int> onSelectionChanged;

  int itemCount() const { return itemCount_; }
  // Items without texts.
  void SetItemCount(int count);
  void SetItems(std::vector<std::string> texts);
  // The item's text; empty outside the list.
  const std::string& ItemText(int index) const;
  void SetBinder(Binder binder);
  void SetPositionCallback(PositionCallback callback) { positionCallback_ = std::move(callback); }
  // Binds every visible cell again (the items changed).
  void Refresh();
  // Scrolls so the item's cell is at the start of the view (centred with snapToCell).
  void ScrollToIndex(int index);
  void Select(int index, bool notify = true);
  // Selects the item and brings its cell to the middle of the view (at the start without
  // snapping), gliding there or at once.
  void SelectCell(int index, bool animate = true, bool notify = true);
  // One step along the list (delta -1 back, +1 on) from the selection; clamped at the
  // ends unless wrapAround. Reports the new selection at once, then glides to it.
  void MoveSelection(int delta);
  int selectedIndex() const { return selected_; }

  // The cell showing an item, or null when it is not in view.
  GameObject* GetCell(int index) const;
  std::vector<int> visibleIndices() const;
  // Cells made so far (visible and pooled): stays near the number that fit in the view.
  int createdCells() const { return created_; }

  int ExecutionOrder() const override { return 10; }  // after the scroll rect has moved
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnScroll(PointerEventData& eventData) override;
  void Describe(Fields& fields) override;

 private:
  bool Setup();
  bool verticalList() const;
  float stride() const { return cellExtent_ + spacing; }
  float padStart() const;
  float padEnd() const;
  float ScrollOffset() const;
  void SetScrollOffset(float offset);
  float ViewExtent() const;
  float CenterPad() const;
  // The scroll offset that shows an item where SelectCell puts it.
  float TargetOffset(int index) const;
  void GlideTo(int index);
  void Bind(GameObject& cell, int index);
  float MaxOffset() const;
  void UpdateContentSize();
  void UpdateCells();
  GameObject* TakeCell();
  void PlaceCell(GameObject& cell, int index);
  int IndexOf(const GameObject* cell) const;

  int itemCount_ = 0;
  std::vector<std::string> items_;
  int selected_ = -1;
  Binder binder_;
  PositionCallback positionCallback_;
  Ref<GameObject> templateObject_;
  Ref<RectTransform> content_;
  float cellExtent_ = 100;
  bool ready_ = false;
  std::map<int, Ref<GameObject>> cells_;
  std::vector<Ref<GameObject>> pool_;
  int created_ = 0;
  bool wasDragging_ = false;
  bool snapping_ = false;
  int snapTarget_ = -1;
  // The stick counts as one press until it comes back to the middle.
  bool stickHeld_ = false;
};

}  // namespace Engine
