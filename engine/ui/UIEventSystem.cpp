/*
 * Runs the UI for a frame. FrameStart fits the canvases to the screen, rebuilds layouts whose
 * inputs changed and turns pointer input into enter, exit, press, click, drag and scroll events;
 * Render repeats the canvas pass and draws the collected items. Repeated work is skipped by
 * comparing keys built from change counters, kept separately for the canvas pass, the sorted
 * canvases and the draw items. Hit tests use the same items as drawing, last drawn first. Each
 * pointer's state is kept by id between frames, with -1 for the mouse.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

UIEventSystem& UIEventSystem::Get() { return Runtime::Get().GetSubsystem<UIEventSystem>(); }

UIEventSystem* UIEventSystem::Find() { return Runtime::Get().FindSubsystem<UIEventSystem>(); }

// ---------------------------------------------------------------- canvases

void UIEventSystem::AddCanvas(Canvas* canvas) {
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
  ++listVersion_;
}

void UIEventSystem::RemoveCanvas(Canvas* canvas) {
  // Canvases that have been destroyed are dropped along with the given one.
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
  ++listVersion_;
}

// A snapshot of the counters that the canvas pass and the item collection depend on. Two equal
// keys mean that nothing they read has moved, so the work between them can be skipped.
UIEventSystem::RestKey UIEventSystem::CurrentRestKey(Vector2 screen) const {
  RestKey key;
  key.screen = screen;
  key.trees = Transform::treeChanges();
  key.world = Transform::worldTouches();
  key.rectTouches = RectTransform::rectTouches();
  key.rects = RectTransform::rectClock();
  key.elements = LayoutRebuilder::elementClock();
  key.changes = ChangeStamp::total();
  // `listVersion_` only grows, so a root marked dirty after a pass raises the sum above the
  // recorded one: version 5 with no roots gives 5, with two waiting roots 7.
  key.lists = listVersion_ + dirtyLayoutRoots_.size();
  // The draw order is a plain field: read every time.
  std::uint64_t orders = 0;
  // The factor makes the position count: orders 1 and 2 give 1 * 31 + 2 = 33, while 2 and 1 give
  // 63.
  for (const Ref<Canvas>& c : canvases_)
    if (const Canvas* canvas = c.get()) orders = orders * 31 + static_cast<std::uint64_t>(canvas->sortingOrder);
  key.orders = orders;
  return key;
}

const std::vector<Canvas*>& UIEventSystem::canvases() {
  // Activity, parents and enabled states all move the tree count; orders are in the key.
  RestKey key;
  // Only the fields that the sorted list depends on are filled in. The others keep their defaults
  // on both sides of the comparison, so a moved rect or a resized screen does not cause a new
  // sort.
  key.trees = Transform::treeChanges();
  key.lists = listVersion_;
  for (const Ref<Canvas>& c : canvases_)
    if (const Canvas* canvas = c.get()) key.orders = key.orders * 31 + static_cast<std::uint64_t>(canvas->sortingOrder);
  if (sortedValid_ && key == sortedKey_) return sorted_;
  sortedKey_ = key;
  sortedValid_ = true;
  // Has to come before the loop below, which uses each reference without a null check.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // Asked a few times a frame: the same vector, filled again without allocating, and
  // sorted by insertion (stable, and one pass when the order holds, as it nearly always does).
  sorted_.clear();
  for (auto& c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c.get());
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Canvases with the same sorting order go by the order in which they were enabled; the later
    // one is drawn on top.
    return a->enableOrder() < b->enableOrder();
  };
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && before(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
  return sorted_;
}

Vector2 UIEventSystem::screenSize() const {
  // A renderer with a real size wins, then the override, then a fixed default, so layout has a
  // usable size without a window.
  if (Renderer* r = Runtime::Get().renderer(); r && r->width() > 0 && r->height() > 0)
    return {static_cast<float>(r->width()), static_cast<float>(r->height())};
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  return {1280, 720};
}

void UIEventSystem::UpdateCanvases() {
  const Vector2 screen = screenSize();
  // Asked twice a frame: when nothing it reads moved since the last pass, every canvas
  // still fits and every layout still holds.
  if (fittedValid_ && layoutStamped_ && CurrentRestKey(screen) == fitted_) return;
  // Fitting comes before layout because it can change the canvas scale, which UpdateLayout hashes
  // as one of the layout inputs.
  for (Canvas* c : canvases()) c->FitToScreen(screen);
  UpdateLayout();
  // The key is taken again after the work, since fitting and rebuilding move the counters
  // themselves. The key from before the pass would not match next time, and the pass would run
  // again for nothing.
  fitted_ = CurrentRestKey(screen);
  fittedValid_ = true;
}

// ---------------------------------------------------------------- layout

void UIEventSystem::AddLayoutController(Component* controller) {
  for (auto& c : layoutControllers_)
    if (c.component.get() == controller) return;
  LayoutCheck check;
  check.component = controller;
  const std::vector<void*>& controllers = controller->gameObject()->ComponentsAs<ILayoutController>();
  // Finds the ILayoutController pointer that belongs to this very component, as an object may
  // carry several controllers. The first of each pair identifies the component, the second is the
  // interface. A component without a match is not added.
  for (size_t i = 0; i + 1 < controllers.size(); i += 2)
    if (controllers[i] == controller) check.controller = static_cast<ILayoutController*>(controllers[i + 1]);
  if (check.controller) layoutControllers_.push_back(std::move(check));  // new: rebuild on the next pass
  ++listVersion_;
}

void UIEventSystem::RemoveLayoutController(Component* controller) {
  std::erase_if(layoutControllers_,
                [controller](const LayoutCheck& c) { return !c.component || c.component.get() == controller; });
  ++listVersion_;
}

void UIEventSystem::MarkLayoutDirty(RectTransform* root) {
  if (root) dirtyLayoutRoots_.emplace_back(root);
}

std::uint64_t UIEventSystem::CanvasScales() const {
  // Texts measure themselves in canvas units at the canvas's pixel size.
  SignatureHash h;
  for (auto& c : canvases_)
    if (const Canvas* canvas = c.get()) h.AddFloat(canvas->scaleFactor());
  return h.value;
}

// Hashes what a layout reads from its own fields and from the elements it sizes. With a settings
// stamp, version numbers are enough; without one, the controller and each watched element add
// their values. A false result means one of them can't do so, and the caller must fall back on the
// full signature.
bool UIEventSystem::OwnInputs(const LayoutCheck& check, std::uint64_t scales, std::uint64_t& out) {
  SignatureHash h;
  h.AddBits(scales);
  if (check.settings) {
    h.AddBits(check.settings->version());
    // No stamp is null here: Watch clears `settings` as soon as one element has none.
    for (const ChangeStamp* stamp : check.stamps) h.AddBits(stamp->version());
    out = h.value;
    return true;
  }
  if (!check.controller->AddOwnSettings(h)) return false;
  for (const ILayoutElement* element : check.watched)
    if (!element->AddSizeInputs(h)) return false;
  out = h.value;
  return true;
}

unsigned long long UIEventSystem::RectsRead(const LayoutCheck& check) {
  // A layout reads the rects of its own tree and the sizes above it; elsewhere, the
  // global clock.
  const RectTransform* rt = AsRect(check.component->transform());
  return rt ? rt->shapesAround() : RectTransform::rectClock();
}

// The cheap test before a full signature. False does not mean that the layout changed, only that
// this test can't rule it out. The counters are compared before OwnInputs runs, because that call
// reads through the raw element pointers Watch recorded for the tree as it was then.
bool UIEventSystem::QuickUnchanged(const LayoutCheck& check, std::uint64_t scales) {
  if (!check.seen || !check.quick) return false;
  if (check.tree != check.component->transform()->treeVersion() || check.rects != RectsRead(check) ||
      check.elements != LayoutRebuilder::elementClock())
    return false;
  std::uint64_t own = 0;
  return OwnInputs(check, scales, own) && own == check.own;
}

// Records the state that QuickUnchanged compares with on later passes. It is called when the
// layout is known to be up to date: after a rebuild, or when the full signature still matches.
void UIEventSystem::Watch(LayoutCheck& check, std::uint64_t scales) {
  check.tree = check.component->transform()->treeVersion();
  check.rects = RectsRead(check);
  check.elements = LayoutRebuilder::elementClock();
  check.watched.clear();
  check.stamps.clear();
  check.settings = check.controller->settingsStamp();
  std::vector<RectTransform*>& rects = sizedScratch_;
  rects.clear();
  check.controller->ListSizedRects(rects);
  for (RectTransform* rt : rects) {
    const std::vector<void*>& elements = rt->gameObject()->ComponentsAs<ILayoutElement>();
    for (size_t i = 0; i + 1 < elements.size(); i += 2) {
      const auto* element = static_cast<const ILayoutElement*>(elements[i + 1]);
      check.watched.push_back(element);
      const ChangeStamp* stamp = element->sizeStamp();
      // A single element without a stamp moves the whole check to the slower path that hashes
      // values, since its changes would otherwise go unseen.
      if (!stamp) check.settings = nullptr;
      check.stamps.push_back(stamp);
    }
  }
  if (!check.settings) check.stamps.clear();
  // Comes last because OwnInputs reads the settings, stamps and watched elements gathered above.
  check.quick = OwnInputs(check, scales, check.own);
}

// Gathers roots from two sources, those marked dirty and those of controllers whose inputs
// changed, rebuilds the outermost ones and then records the new inputs of the active controllers.
// Each controller first gets the quick test and, if that fails, the full signature.
void UIEventSystem::UpdateLayout() {
  // Scratch lists kept from pass to pass: a pass allocates nothing once they have grown.
  std::vector<RectTransform*>& roots = rootsScratch_;
  roots.clear();
  for (auto& ref : dirtyLayoutRoots_)
    if (ref) roots.push_back(ref.get());
  dirtyLayoutRoots_.clear();
  std::erase_if(layoutControllers_, [](const LayoutCheck& c) { return !c.component; });
  const std::uint64_t scales = CanvasScales();
  for (LayoutCheck& check : layoutControllers_) {
    Component* c = check.component.get();
    if (!c->isActiveAndEnabled()) continue;
    if (QuickUnchanged(check, scales)) continue;
    const std::uint64_t signature = check.controller->LayoutInputsSignature();
    // A controller that has not been seen yet goes on to a rebuild whatever its signature.
    if (check.seen && check.signature == signature) {
      // Something moved, but nothing this layout reads: quick again from here.
      Watch(check, scales);
      continue;
    }
    if (auto* rt = AsRect(c->transform())) roots.push_back(LayoutRebuilder::FindLayoutRoot(rt));
  }
  if (roots.empty()) {
    // Needed even without a rebuild, as the Watch calls above may have changed which checks are
    // quick.
    layoutStamped_ = LayoutStamped();
    return;
  }
  // Outermost roots only: a rebuild covers the whole subtree.
  std::vector<RectTransform*>& outer = outerScratch_;
  outer.clear();
  // With Panel, Panel/List and Panel again in the list, Panel/List is dropped because Panel covers
  // it, and the search in `outer` keeps the second Panel out.
  for (RectTransform* r : roots) {
    bool covered = false;
    for (RectTransform* other : roots)
      if (other != r && r->IsChildOf(other)) covered = true;
    if (!covered && std::find(outer.begin(), outer.end(), r) == outer.end()) outer.push_back(r);
  }
  for (RectTransform* r : outer) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    ++layoutRebuilds_;
  }
  // Covers the active controllers, not just those rebuilt, since a rebuild can move rects that
  // others read. Signatures are taken after the rebuilds so that a layout does not take its own
  // results for a change. An inactive controller loses `seen` and is rebuilt once it is active
  // again.
  for (LayoutCheck& check : layoutControllers_) {
    check.seen = check.component && check.component->isActiveAndEnabled();
    check.quick = false;
    if (!check.seen) continue;
    check.signature = check.controller->LayoutInputsSignature();
    Watch(check, scales);
  }
  layoutStamped_ = LayoutStamped();
}

// Tells UpdateCanvases whether its key alone can prove that the layouts hold. One active
// controller without stamps is enough to make it false, and then UpdateLayout runs on each pass.
bool UIEventSystem::LayoutStamped() const {
  // A check that reads plain fields (no stamps) must be asked every pass.
  for (const LayoutCheck& check : layoutControllers_)
    if (check.component && check.component->isActiveAndEnabled() && !(check.quick && check.settings)) return false;
  return true;
}

// ---------------------------------------------------------------- frame

void UIEventSystem::FrameStart() {
  // Comes before the pointers so that hits are tested against rects fitted and laid out for this
  // frame.
  UpdateCanvases();
  if (sendPointerEvents) ProcessPointers();
}

void UIEventSystem::Render(Renderer& renderer) {
  UpdateCanvases();
  // The canvas pass left its key as things stand now: the collect's key too.
  CollectItems(fitted_);
  renderer_.Draw(renderer, items_, drawList_.stamp(), drawList_.itemsVersion());
}

void UIEventSystem::CollectItems() { CollectItems(CurrentRestKey(screenSize())); }

void UIEventSystem::CollectItems(const RestKey& key) {
  // The items are made from trees, transforms, rects, groups and scales: all in the key.
  if (collectedValid_ && key == collected_) return;
  drawList_.Collect(canvases(), items_);
  collected_ = key;
  collectedValid_ = true;
}

// ---------------------------------------------------------------- hit tests

std::vector<UIEventSystem::RaycastResult> UIEventSystem::RaycastAll(Vector2 screen) {
  // Runs through the draw items backwards, so the graphic drawn on top comes first in the result.
  // The screen point serves as a world point, both for the clip and for the inverse matrix.
  std::vector<RaycastResult> hits;
  CollectItems();
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!it->blocksRaycasts || !g->raycastTarget) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    const Affine2 m = rt->localToWorld();
    // An element scaled to zero in one direction has no usable inverse and covers no area, so it
    // can't be hit.
    if (std::fabs(m.determinant()) < 1e-12f) continue;
    if (g->Raycast(m.Inverse().Apply(screen))) hits.push_back({g->gameObject(), g});
  }
  return hits;
}

GameObject* UIEventSystem::RaycastTop(Vector2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* UIEventSystem::Raycast(Vector2 screen) { return RaycastTop(screen); }

bool UIEventSystem::IsPointerOverGameObject(int pointerId) {
  // While a button is held the mouse is in the pointer list under -1; the next line covers a mouse
  // that only hovers.
  if (const Pointer* p = Input::GetPointer(pointerId)) return RaycastTop(p->position) != nullptr;
  if (pointerId == -1) return RaycastTop(Input::mousePosition()) != nullptr;
  return false;
}

const PointerEventData* UIEventSystem::GetPointerEventData(int pointerId) const {
  // A finger's entry is erased once it is up, so callers get null for it after that and should not
  // keep the pointer.
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---------------------------------------------------------------- selection

void UIEventSystem::SetSelectedGameObject(GameObject* object) {
  // `selecting_` makes a call from inside a select or deselect handler do nothing, so handlers
  // can't start a chain of selection changes.
  if (selecting_ || selected_.get() == object) return;
  selecting_ = true;
  PointerEventData data;
  // During OnDeselect the old object still counts as selected; during OnSelect the new one already
  // does.
  if (GameObject* old = selected_.get()) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  selected_ = object;
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void UIEventSystem::DeselectIfSelectionChanged(GameObject* hit, PointerEventData&) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
  // This only clears the selection. Selecting the pressed object is left to others.
  if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

// ---------------------------------------------------------------- pointers

void UIEventSystem::ProcessPointers() {
  for (const Pointer& p : Input::pointers()) {
    auto [it, isNew] = pointers_.try_emplace(p.id);
    PointerState& state = it->second;
    // A new pointer starts at its own position, not at the origin.
    if (isNew) state.data = PointerEventData(p.id, p.position);
    if (p.id == -1) mouseSeen_ = true;
    // A pointer that went down and up within one frame arrives already ended.
    const bool pressed = !state.down;
    const bool released = p.phase == PointerPhase::Ended;
    ProcessPointer(state, p.position, pressed, released);
  }
  // Held pointers whose input vanished (an input reset) are released where they were.
  for (auto& [id, state] : pointers_)
    if (state.down && !Input::GetPointer(id)) ProcessPointer(state, state.data.position, false, true);
  // The mouse entry stays after the button is up because hovering needs its last position and the
  // objects it is over.
  std::erase_if(pointers_, [](const auto& entry) { return entry.first != -1 && !entry.second.down; });

  // The mouse hovers while no button is held.
  const Vector2 mouse = Input::mousePosition();
  // A position of exactly zero is taken as no mouse input yet, so nothing in that corner is
  // hovered before the mouse has moved or pressed.
  if (!mouseSeen_ && !(mouse == Vector2{})) mouseSeen_ = true;
  if (mouseSeen_ && !Input::GetPointer(-1)) {
    auto [it, isNew] = pointers_.try_emplace(-1);
    PointerEventData& d = it->second.data;
    if (isNew) d = PointerEventData(-1, mouse);
    if (!it->second.down) {
      d.delta = mouse - d.position;
      d.position = mouse;
      GameObject* hit = RaycastTop(mouse);
      d.pointerCurrentRaycast = hit;
      HandleEnterExit(d, hit);
    }
  }
  // The wheel scrolls what is under the mouse, held button or not.
  const Vector2 wheel = Input::mouseScrollDelta();
  if (!(wheel == Vector2{})) {
    // A separate event is used so that the wheel leaves the press and drag state of the mouse as
    // it is.
    PointerEventData scroll(-1, mouse);
    scroll.scrollDelta = wheel;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(RaycastTop(mouse), scroll, &IScrollHandler::OnScroll);
  }
}

void UIEventSystem::ProcessPointer(PointerState& state, Vector2 position, bool pressed, bool released) {
  PointerEventData& d = state.data;
  // The delta has to be worked out before the position is overwritten. A press has none, so the
  // jump from where the pointer was last seen is not taken for a drag.
  d.delta = pressed ? Vector2{} : position - d.position;
  d.position = position;
  GameObject* hit = RaycastTop(position);
  d.pointerCurrentRaycast = hit;
  if (pressed) {
    state.down = true;
    Press(d, hit);
  } else {
    HandleEnterExit(d, hit);
    ProcessDrag(d);
  }
  if (released) {
    state.down = false;
    Release(d, hit);
    // A lifted finger is over nothing; the mouse keeps hovering.
    if (d.pointerId != -1) HandleEnterExit(d, nullptr);
  }
}

void UIEventSystem::Press(PointerEventData& d, GameObject* hit) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  // Set before the potential drag handler runs at the end, so that the handler can turn the
  // threshold off for this press.
  d.useDragThreshold = true;
  d.used = false;
  d.pressPosition = d.position;
  HandleEnterExit(d, hit);
  DeselectIfSelectionChanged(hit, d);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
  // An object that only handles clicks has no down handler to take the press; it is recorded here
  // so that Release can still match it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  d.clickCount = 1;
  // The drag target may differ from the pressed object, as with a button inside a scroll view;
  // ProcessDrag settles which of them keeps the press.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = d.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, then click, then end of drag. A click needs the release to be over the same click
// handler that took the press, so sliding off a button before letting go cancels it. The
// references are read again before each step, since a handler may destroy the object, and cleared
// only at the end, so that handlers can still read them.
void UIEventSystem::Release(PointerEventData& d, GameObject* hit) {
  if (GameObject* press = d.pointerPress.get()) ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  if (GameObject* press = d.pointerPress.get(); press && press == clickHandler && d.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
  if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
}

void UIEventSystem::ProcessDrag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.get();
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    // Measured from the press point rather than from the last frame, so a slow drag adds up. With
    // a threshold of 10, a move of 6 across and 8 down has travelled exactly 10 and starts the
    // drag.
    const float travelled = (d.position - d.pressPosition).magnitude();
    if (d.useDragThreshold && travelled < pixelDragThreshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // A drag that starts on a button inside a scroll view takes the press from the button.
  if (GameObject* press = d.pointerPress.get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // Without this, letting go over the button after scrolling would still click it.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Read again because the handlers above may have destroyed or replaced the target.
  if (GameObject* target = d.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

namespace {
// Climbs from `a`, itself included, to the nearest object that also contains `b`. Objects in
// separate trees have none, and the result is null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    if (b->transform()->IsChildOf(t)) return t->gameObject();
  return nullptr;
}
}  // namespace

// Moves the hover from the old object to the new one and tells only the objects whose state
// changes. From Panel/A to Panel/B the common root is Panel: A gets an exit, B an enter, and Panel
// hears nothing as it stays hovered.
void UIEventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
  if (!newEnter || !d.pointerEnter) {
    // Works on a copy, so the list can be emptied first and a handler that touches it does not
    // disturb the loop. This also runs when the entered object was destroyed, so its surviving
    // parents still get their exit.
    auto hovered = d.hovered;
    d.hovered.clear();
    for (auto& h : hovered)
      if (GameObject* go = h.get()) ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == newEnter) return;
  GameObject* common = CommonRoot(d.pointerEnter.get(), newEnter);
  if (GameObject* old = d.pointerEnter.get()) {
    // Goes from the old object upwards and stops below the common root; with a null root it runs
    // to the top of the tree.
    for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
      GameObject* go = t->gameObject();
      ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
      std::erase_if(d.hovered, [go](const Ref<GameObject>& h) { return !h || h.get() == go; });
    }
  }
  d.pointerEnter = newEnter;
  for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
    GameObject* go = t->gameObject();
    ExecuteEvents::Execute<IPointerEnterHandler>(go, d, &IPointerEnterHandler::OnPointerEnter);
    // Added whether or not the object handles enter events, because `hovered` decides who gets an
    // exit when the pointer leaves everything.
    d.hovered.emplace_back(go);
  }
}

}  // namespace Engine
