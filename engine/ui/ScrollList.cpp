/*
 * Shows a long list with only as many cells as the view needs, recycling those that scroll out.
 * Setup resolves the scroll rect, content and template; UpdateCells then maps the scroll offset to
 * a range of indices, pools cells outside it and places and binds the missing ones. cells_ holds
 * the shown cells by index and pool_ the idle ones. Selection and snapping go through snapTarget_
 * and snapping_, which LateUpdate turns into movement each frame before it updates the cells.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollListCell.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Engine {

REGISTER_COMPONENT(ScrollList, "Engine.ScrollList");

// Vertical wins when the scroll rect allows both directions, neither, or is absent.
bool ScrollList::verticalList() const {
  ScrollRect* s = scrollRect.get();
  return !s || s->vertical || !s->horizontal;
}

// Room at each end that lets the first and last cells reach the middle: a view of 300 with cells
// of 100 gets 100 extra on either side. Cells larger than the view get none.
float ScrollList::CenterPad() const { return centerEnds ? std::max(0.0f, (ViewExtent() - cellExtent_) / 2) : 0.0f; }
float ScrollList::padStart() const { return (verticalList() ? padding.top : padding.left) + CenterPad(); }
float ScrollList::padEnd() const { return (verticalList() ? padding.bottom : padding.right) + CenterPad(); }

// Safe to call repeatedly: a failed attempt is tried again by the next caller, and after a success
// it returns at once. The cell size and template are therefore fixed from the first success on.
bool ScrollList::Setup() {
  if (ready_) return true;
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  ScrollRect* s = scrollRect.get();
  if (!s || !s->content) return false;
  content_ = s->content;
  GameObject* source = cellTemplate.get();
  if (!source && !cellPrefab.empty()) source = Resources::Load<GameObject>(cellPrefab);
  if (!source) {
    Debug::LogWarning("ScrollList on " + name() + " has no cell template");
    return false;
  }
  templateObject_ = source;
  if (auto* rt = AsRect(source->transform())) {
    const Vector2 size = rt->rect().size();
    cellExtent_ = cellSize > 0 ? cellSize : (verticalList() ? size.y : size.x);
  } else if (cellSize > 0) {
    cellExtent_ = cellSize;
  }
  if (source->IsLive()) source->SetActive(false);
  // A snapping list moves by whole cells on the wheel, not by the rect's free scroll.
  if (snapToCell) s->scrollSensitivity = 0;
  RectTransform* c = content_.get();
  // Pins the content to the start edge and stretches it across the view, so that an anchored
  // position of zero shows the start of the list. ScrollOffset and SetScrollOffset rely on this.
  if (verticalList()) {
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, c->sizeDelta().y});
  } else {
    c->SetAnchors({0, 0}, {0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({c->sizeDelta().x, 0});
  }
  ready_ = true;
  UpdateContentSize();
  return true;
}

void ScrollList::UpdateContentSize() {
  RectTransform* c = content_.get();
  if (!c) return;
  const float n = static_cast<float>(itemCount_);
  // Spacing lies only between cells: 10 cells of 40 with spacing 5 and no padding need 400 + 45 =
  // 445. The max keeps an empty list from subtracting a gap.
  const float extent = padStart() + padEnd() + n * cellExtent_ + std::max(0.0f, n - 1) * spacing;
  Vector2 sd = c->sizeDelta();
  float& along = verticalList() ? sd.y : sd.x;
  // LateUpdate may call this every frame, and setting the size would make cached rects be worked
  // out again.
  if (std::fabs(along - extent) < 0.01f) return;
  along = extent;
  c->SetSizeDelta(sd);
}

float ScrollList::ScrollOffset() const {
  RectTransform* c = content_.get();
  if (!c) return 0;
  // Later items come into view as the content moves up (y grows) or left (x falls), hence the sign
  // change for horizontal lists.
  return verticalList() ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void ScrollList::SetScrollOffset(float offset) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (verticalList()) {
    p.y = offset;
  } else {
    p.x = -offset;
  }
  c->SetAnchoredPosition(p);
}

float ScrollList::ViewExtent() const {
  ScrollRect* s = scrollRect.get();
  RectTransform* view = s ? s->viewRect() : nullptr;
  if (!view) return 0;
  return verticalList() ? view->rect().height : view->rect().width;
}

float ScrollList::MaxOffset() const {
  RectTransform* c = content_.get();
  if (!c) return 0;
  const float extent = verticalList() ? c->rect().height : c->rect().width;
  return std::max(0.0f, extent - ViewExtent());
}

void ScrollList::SetItems(std::vector<std::string> texts) {
  // Read before the move, which may leave texts empty.
  const int count = static_cast<int>(texts.size());
  items_ = std::move(texts);
  SetItemCount(count);
}

const std::string& ScrollList::ItemText(int index) const {
  static const std::string kNone;
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : kNone;
}

// The count, texts and selection are updated even if Setup fails, so a later Setup picks them up.
// Missing texts become empty strings, and a selection past the end is cleared without an event.
void ScrollList::SetItemCount(int count) {
  count = std::max(0, count);
  itemCount_ = count;
  items_.resize(static_cast<size_t>(count));
  if (selected_ >= count) selected_ = -1;
  if (!Setup()) return;
  // Cells of items that are gone go back to the pool; the rest are rebound.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first >= count) {
      if (GameObject* cell = it->second.get()) {
        cell->SetActive(false);
        pool_.push_back(cell);
      }
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  UpdateContentSize();
  // Rebinds the cells that stayed; UpdateCells binds the ones it adds itself.
  Refresh();
  UpdateCells();
}

void ScrollList::SetBinder(Binder binder) {
  binder_ = std::move(binder);
  Refresh();
}

// ScrollListCell components get the item first; only if there are none does a non-empty text go to
// a Text found in the cell. The binder runs last and can override either.
void ScrollList::Bind(GameObject& cell, int index) {
  bool shown = false;
  for (const auto& c : cell.components()) {
    if (auto* item = dynamic_cast<ScrollListCell*>(c.get())) {
      item->SetItem(index, ItemText(index));
      shown = true;
    }
  }
  if (!shown && !ItemText(index).empty())
    if (Text* text = cell.GetComponentInChildren<Text>()) text->text = ItemText(index);
  if (binder_) binder_(cell, index);
}

// The binder is called while cells_ is being walked, so it must not add or remove cells, for
// example through SetItemCount.
void ScrollList::Refresh() {
  for (auto& [index, ref] : cells_)
    if (GameObject* cell = ref.get()) Bind(*cell, index);
}

GameObject* ScrollList::GetCell(int index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? nullptr : it->second.get();
}

std::vector<int> ScrollList::visibleIndices() const {
  std::vector<int> out;
  for (const auto& [index, ref] : cells_)
    if (ref) out.push_back(index);
  return out;
}

int ScrollList::IndexOf(const GameObject* cell) const {
  for (const auto& [index, ref] : cells_)
    if (ref.get() == cell) return index;
  return -1;
}

// Prefers a pooled cell, dropping entries whose object is gone, and instantiates the template only
// when the pool runs out.
GameObject* ScrollList::TakeCell() {
  while (!pool_.empty()) {
    GameObject* cell = pool_.back().get();
    pool_.pop_back();
    if (cell) {
      cell->SetActive(true);
      return cell;
    }
  }
  GameObject* source = templateObject_.get();
  RectTransform* c = content_.get();
  if (!source || !c) return nullptr;
  GameObject* cell = Instantiate(*source, c);
  if (!cell) return nullptr;
  ++created_;
  cell->SetActive(true);
  if (auto* button = cell->GetComponent<Button>()) {
    Ref<ScrollList> self(this);
    Ref<GameObject> cellRef(cell);
    // Added once, when the cell is created. Because the cell is reused for other items, the index
    // is looked up at click time instead of being captured; a pooled cell gives -1 and is ignored.
    button->onClick.AddListener([self, cellRef] {
      ScrollList* list = self.get();
      if (!list || !cellRef) return;
      const int index = list->IndexOf(cellRef.get());
      if (index < 0) return;
      if (list->snapToCell) list->GlideTo(index);
      list->Select(index);
    });
  }
  return cell;
}

void ScrollList::PlaceCell(GameObject& cell, int index) {
  auto* rt = AsRect(cell.transform());
  if (!rt) return;
  // With padStart 10 and a stride of 45, cell 3 starts at 10 + 135 = 145.
  const float along = padStart() + index * stride();
  if (verticalList()) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-(padding.left + padding.right), cellExtent_});
    // Shifts the stretched cell's centre for uneven padding: left 20 and right 10 narrow it by 30
    // and move it 5 right, leaving exactly 20 on the left.
    rt->SetAnchoredPosition({(padding.left - padding.right) / 2, -along});
  } else {
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({cellExtent_, -(padding.top + padding.bottom)});
    rt->SetAnchoredPosition({along, (padding.bottom - padding.top) / 2});
  }
}

void ScrollList::UpdateCells() {
  if (!Setup()) return;
  const float offset = ScrollOffset(), view = ViewExtent(), step = stride();
  int first = 0, last = -1;
  if (itemCount_ > 0 && step > 0) {
    // Cell i covers [padStart + i*step, + cellExtent] and shows when that overlaps the view.
    first = std::max(0, static_cast<int>(std::floor((offset - padStart() - cellExtent_) / step)) + 1);
    last = std::min(itemCount_ - 1, static_cast<int>(std::ceil((offset + view - padStart()) / step)) - 1);
  }
  // Releasing comes before taking, so cells that just scrolled out serve the new indices in the
  // same pass. An empty range (0 to -1) releases them all.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first < first || it->first > last || !it->second) {
      if (GameObject* cell = it->second.get()) {
        cell->SetActive(false);
        pool_.push_back(cell);
      }
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    if (cells_.count(i)) continue;
    GameObject* cell = TakeCell();
    if (!cell) break;
    cells_[i] = cell;
    PlaceCell(*cell, i);
    Bind(*cell, i);
  }
  // The callback gets each cell's distance from the middle of the view in strides: 0 is centred, 1
  // is one cell further along, -1 one cell before.
  if (positionCallback_ && step > 0) {
    const float middle = offset + view / 2;
    for (auto& [index, ref] : cells_)
      if (GameObject* cell = ref.get())
        positionCallback_(*cell, index, (padStart() + index * step + cellExtent_ / 2 - middle) / step);
  }
}

// Snapping or centred lists aim the cell's middle at the view's middle: index 3 with stride 50,
// cells of 40, a view of 100 and no padding gives 150 + 20 - 50 = 120. Other lists align the
// cell's start. The clamp keeps the content within its ends.
float ScrollList::TargetOffset(int index) const {
  float target = padStart() + index * stride();
  if (snapToCell || centerEnds) target += cellExtent_ / 2 - ViewExtent() / 2;
  return std::clamp(target, 0.0f, MaxOffset());
}

void ScrollList::ScrollToIndex(int index) {
  if (!Setup() || itemCount_ <= 0) return;
  // TargetOffset clamps against the content's extent, so that must be current first.
  UpdateContentSize();
  index = std::clamp(index, 0, itemCount_ - 1);
  if (ScrollRect* s = scrollRect.get()) s->StopMovement();
  SetScrollOffset(TargetOffset(index));
  // Drops any glide under way, which LateUpdate would otherwise continue from the new place.
  snapping_ = false;
  snapTarget_ = -1;
  UpdateCells();
}

// Only records the target; LateUpdate does the moving, and a drag cancels it.
void ScrollList::GlideTo(int index) {
  if (!Setup() || itemCount_ <= 0) return;
  if (ScrollRect* s = scrollRect.get()) s->StopMovement();
  snapTarget_ = std::clamp(index, 0, itemCount_ - 1);
  snapping_ = true;
}

// An index of -1 clears the selection. Choosing the selected index again raises no event, which is
// why arriving after a SelectCell glide does not notify twice.
void ScrollList::Select(int index, bool notify) {
  if (index < -1 || index >= itemCount_) return;
  const bool changed = index != selected_;
  selected_ = index;
  if (changed && notify) onSelectionChanged.Invoke(index);
}

void ScrollList::SelectCell(int index, bool animate, bool notify) {
  if (index < 0 || index >= itemCount_) return;
  if (animate) {
    GlideTo(index);
  } else {
    ScrollToIndex(index);
  }
  Select(index, notify);
}

void ScrollList::MoveSelection(int delta) {
  if (itemCount_ <= 0 || delta == 0) return;
  // With nothing selected, a move in either direction starts at item 0.
  int next = selected_ < 0 ? 0 : selected_ + delta;
  if (wrapAround) {
    // The % operator keeps the sign of a negative operand, so the count is added back: -1 of 5
    // becomes (-1 + 5) % 5 = 4.
    next = ((next % itemCount_) + itemCount_) % itemCount_;
  } else {
    next = std::clamp(next, 0, itemCount_ - 1);
  }
  SelectCell(next, true, true);
}

void ScrollList::OnScroll(PointerEventData& eventData) {
  if (!snapToCell || !isActiveAndEnabled()) return;
  const Vector2 d = eventData.scrollDelta;
  // Either wheel: down or right is on along the list.
  const float turn = std::fabs(d.y) >= std::fabs(d.x) ? -d.y : d.x;
  if (turn != 0) MoveSelection(turn > 0 ? 1 : -1);
}

void ScrollList::Start() {
  if (Setup()) UpdateCells();
}

void ScrollList::Update() {
  if (!arrowKeys || itemCount_ <= 0) return;
  const bool vertical = verticalList();
  const KeyCode back = vertical ? KeyCode::UpArrow : KeyCode::LeftArrow;
  const KeyCode on = vertical ? KeyCode::DownArrow : KeyCode::RightArrow;
  const ControllerButton padBack = vertical ? ControllerButton::DpadUp : ControllerButton::DpadLeft;
  const ControllerButton padOn = vertical ? ControllerButton::DpadDown : ControllerButton::DpadRight;
  // The stick's y is down positive, as the list runs.
  const float stick = Input::GetControllerAxis(vertical ? ControllerAxis::LeftY : ControllerAxis::LeftX);
  int step = 0;
  if (Input::GetKeyDown(back) || Input::GetControllerButtonDown(padBack)) step = -1;
  if (Input::GetKeyDown(on) || Input::GetControllerButtonDown(padOn)) step = 1;
  // Two thresholds make one push of the stick one step: it fires above 0.6 and re-arms only below
  // 0.3, so wavering in between does not repeat.
  if (std::fabs(stick) < 0.3f) {
    stickHeld_ = false;
  } else if (!stickHeld_ && std::fabs(stick) > 0.6f) {
    stickHeld_ = true;
    if (step == 0) step = stick > 0 ? 1 : -1;
  }
  // A step of 0 does nothing there.
  MoveSelection(step);
}

void ScrollList::LateUpdate() {
  if (!Setup()) return;
  // The view may have changed size (a window resize) and with it the end room.
  if (centerEnds) UpdateContentSize();
  ScrollRect* s = scrollRect.get();
  if (s && itemCount_ > 0 && stride() > 0) {
    const bool dragging = s->dragging();
    // Letting go of a drag asks for a snap with no target yet; it is chosen below once the list
    // slows down.
    if (snapToCell && wasDragging_ && !dragging) {
      snapping_ = true;
      snapTarget_ = -1;
    }
    wasDragging_ = dragging;
    if (dragging) {
      snapping_ = false;
      snapTarget_ = -1;
    }
    const float speed = std::fabs(verticalList() ? s->velocity().y : s->velocity().x);
    // A glide to a chosen cell starts at once; a snap after a flick waits for it to slow.
    if (snapping_ && (snapTarget_ >= 0 || speed < 300)) {
      s->StopMovement();
      if (snapTarget_ < 0) {
        // Reverses TargetOffset to find the cell nearest the middle: offset 130, a view of 100,
        // cells of 40, stride 50 and no padding give 160 / 50 = 3.2, so cell 3.
        const float middle = ScrollOffset() + ViewExtent() / 2 - padStart() - cellExtent_ / 2;
        snapTarget_ = std::clamp(static_cast<int>(std::lround(middle / stride())), 0, itemCount_ - 1);
      }
      const float target = TargetOffset(snapTarget_);
      const float current = ScrollOffset();
      // Covers a share of the remaining distance each frame, 0.2 of it at 60 frames a second. The
      // cap at 1 stops a long frame from overshooting.
      const float next = current + (target - current) * std::min(1.0f, Time::unscaledDeltaTime() * 12);
      if (std::fabs(target - next) < 0.5f) {
        SetScrollOffset(target);
        snapping_ = false;
        // The glide state is cleared before Select, because a selection listener may start a new
        // glide that must not be wiped afterwards.
        const int arrived = snapTarget_;
        snapTarget_ = -1;
        Select(arrived);
      } else {
        SetScrollOffset(next);
      }
    }
  }
  // Runs each frame whatever moved the content, so drags and glides both bring in the right cells.
  UpdateCells();
}

void ScrollList::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  // itemCount_ is described directly, without SetItemCount, so a loaded count can exceed items_;
  // ItemText answers with an empty string for such indices.
  fields("scrollRect", scrollRect)("cellTemplate", cellTemplate)("cellPrefab", cellPrefab)("cellSize", cellSize)(
      "spacing", spacing)("padding", padding)("snapToCell", snapToCell)("centerEnds", centerEnds)(
      "arrowKeys", arrowKeys)("wrapAround", wrapAround)("itemCount", itemCount_);
}

}  // namespace Engine
