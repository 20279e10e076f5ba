#include "ui/UINavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEventSystem.h"
#include "ui/GameUIManager.h"

namespace GameCore {

REGISTER_COMPONENT(UINavigation, "GameCore.UINavigation");

namespace {

using Engine::ControllerAxis;
using Engine::ControllerButton;
using Engine::Input;
using Engine::KeyCode;
using Engine::Vector2;

// Enabled navigations, in the order they were enabled.
std::vector<Engine::Ref<UINavigation>>& Registry() {
  static std::vector<Engine::Ref<UINavigation>> registry;
  return registry;
}
unsigned long long g_enableCounter = 0;
std::function<bool()>& Blocker() {
  static std::function<bool()> blocker;
  return blocker;
}
std::function<bool()>& Cover() {
  static std::function<bool()> cover;
  return cover;
}

bool IsUnder(const Engine::Transform* child, const Engine::Transform* root) {
  for (const Engine::Transform* t = child; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// A screen that catches every pointer over it hides what lies below from the keys too.
bool Blocks(Engine::GameObject& panel) {
  Engine::Graphic* graphic = panel.GetComponent<Engine::Graphic>();
  return graphic && graphic->enabled() && graphic->raycastTarget;
}

Engine::Rect WorldRect(const Engine::Selectable& s) {
  const Engine::RectTransform* rt = Engine::AsRect(s.transform());
  return rt ? rt->worldRect() : Engine::Rect{};
}

Vector2 Center(const Engine::Selectable& s) {
  const Engine::Rect r = WorldRect(s);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The gap between two ranges, 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) {
  if (aMax < bMin) return bMin - aMax;
  if (bMax < aMin) return aMin - bMax;
  return 0;
}

Engine::ScrollRect* ListScrollRect(Engine::ScrollList& list) {
  return list.scrollRect ? list.scrollRect.get() : list.GetComponent<Engine::ScrollRect>();
}

// The list `s` is a cell of, with the cell's index; null when it is in none.
Engine::ScrollList* ListOf(const Engine::Selectable& s, int* index) {
  for (Engine::Transform* t = s.transform()->parent(); t; t = t->parent()) {
    Engine::ScrollList* list = t->gameObject()->GetComponent<Engine::ScrollList>();
    if (!list) continue;
    for (int i : list->visibleIndices()) {
      Engine::GameObject* cell = list->GetCell(i);
      if (cell && IsUnder(s.transform(), cell->transform())) {
        *index = i;
        return list;
      }
    }
    return nullptr;
  }
  return nullptr;
}

Vector2 HeldDirection() {
  Vector2 d;
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetControllerButton(ControllerButton::DpadLeft)) d.x -= 1;
  if (Input::GetKey(KeyCode::RightArrow) || Input::GetControllerButton(ControllerButton::DpadRight)) d.x += 1;
  if (Input::GetKey(KeyCode::UpArrow) || Input::GetControllerButton(ControllerButton::DpadUp)) d.y += 1;
  if (Input::GetKey(KeyCode::DownArrow) || Input::GetControllerButton(ControllerButton::DpadDown)) d.y -= 1;
  if (d.x == 0 && d.y == 0) {
    // The stick counts once it is pushed well past its dead zone; the stick's y grows downwards.
    const float x = Input::GetControllerAxis(ControllerAxis::LeftX);
    const float y = -Input::GetControllerAxis(ControllerAxis::LeftY);
    if (std::abs(x) >= 0.5f || std::abs(y) >= 0.5f) {
      if (std::abs(x) >= std::abs(y))
        d.x = x > 0 ? 1.0f : -1.0f;
      else
        d.y = y > 0 ? 1.0f : -1.0f;
    }
  }
  // One axis at a time: a diagonal on the pad moves sideways.
  if (d.x != 0 && d.y != 0) d.y = 0;
  return d;
}

bool AnyInputFieldFocused(const Engine::GameObject& root) {
  for (Engine::InputField* field : root.GetComponentsInChildren<Engine::InputField>())
    if (field->isFocused()) return true;
  return false;
}

constexpr float kFrameWidth = 7;
constexpr float kFrameMargin = 10;
const Engine::Color kFrameColor{1.0f, 0.84f, 0.12f, 1.0f};

}  // namespace

void UINavigation::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("firstSelected", firstSelected)("fallbackSelected", fallbackSelected)("sidewaysList", sidewaysList)(
      "backButton", backButton)("repeatDelay", repeatDelay)("repeatInterval",
                                                                                             repeatInterval);
}

void UINavigation::SetBlocker(std::function<bool()> blocked) { Blocker() = std::move(blocked); }

void UINavigation::SetCover(std::function<bool()> covered) { Cover() = std::move(covered); }

bool UINavigation::Covered() {
  const auto& covered = Cover();
  return covered && covered();
}

UINavigation* UINavigation::Top() {
  if (Covered()) return nullptr;
  if (const auto& blocked = Blocker(); blocked && blocked()) return nullptr;
  auto& registry = Registry();
  std::erase_if(registry, [](const Engine::Ref<UINavigation>& n) { return !n; });
  auto newestUnder = [&](const Engine::Transform* root) -> UINavigation* {
    UINavigation* best = nullptr;
    for (auto& ref : registry) {
      UINavigation* nav = ref.get();
      if (!nav->isActiveAndEnabled()) continue;
      if (root && !IsUnder(nav->transform(), root)) continue;
      if (!best || nav->_enableOrder > best->_enableOrder) best = nav;
    }
    return best;
  };
  GameUIManager* ui = GameUIManager::Instance();
  if (!ui) return newestUnder(nullptr);
  // The panel manager's layers, the top one first, and in each the last drawn first.
  const auto& layers = ui->UILayerDict();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Engine::Transform* node = it->second.get();
    if (!node) continue;
    for (int i = node->childCount() - 1; i >= 0; --i) {
      Engine::GameObject* panel = node->GetChild(i)->gameObject();
      if (!panel->activeInHierarchy()) continue;
      if (UINavigation* nav = newestUnder(panel->transform())) return nav;
      if (Blocks(*panel)) return nullptr;
    }
  }
  // Screens outside the panel manager (tools, tests) navigate when nothing above does.
  UINavigation* outside = nullptr;
  for (auto& ref : registry) {
    UINavigation* nav = ref.get();
    if (!nav->isActiveAndEnabled() || IsUnder(nav->transform(), ui->transform())) continue;
    if (!outside || nav->_enableOrder > outside->_enableOrder) outside = nav;
  }
  return outside;
}

void UINavigation::Awake() { MakeHighlight(); }

bool UINavigation::Navigates(const Engine::Selectable& selectable) const {
  // The whole screen this navigation is on: its panel under the panel manager's layers.
  const Engine::Transform* screen = transform();
  GameUIManager* ui = GameUIManager::Instance();
  for (const Engine::Transform* t = transform(); t; t = t->parent()) {
    const Engine::Transform* layer = t->parent();
    if (ui && layer && layer->parent() == ui->transform()) {
      screen = t;
      break;
    }
    screen = t;
  }
  return IsUnder(selectable.transform(), screen);
}

void UINavigation::OnEnable() {
  Registry().push_back(this);
  _enableOrder = ++g_enableCounter;
  _enabledFrame = Engine::Time::frameCount();
  // A screen opens on its first button, not where it was left.
  ResetSelection();
  _heldDirection = {};
}

void UINavigation::OnDisable() {
  std::erase_if(Registry(), [this](const Engine::Ref<UINavigation>& n) { return !n || n.get() == this; });
  if (_highlight) _highlight->gameObject()->SetActive(false);
}

void UINavigation::OnDestroy() {
  std::erase_if(Registry(), [this](const Engine::Ref<UINavigation>& n) { return !n || n.get() == this; });
}

void UINavigation::ResetSelection() {
  _current = nullptr;
  _pendingList = nullptr;
  _pendingIndex = -1;
}

void UINavigation::Select(Engine::Selectable* target) {
  _pendingList = nullptr;
  _pendingIndex = -1;
  if (target && IsUnder(target->transform(), transform())) {
    _current = target;
    _autoPlaced = false;
    if (Top() == this) ShareArrowKeys();
  }
}

void UINavigation::SelectInList(Engine::ScrollList* list, int index) {
  _pendingList = list;
  _pendingIndex = index;
}

bool UINavigation::Usable(const Engine::Selectable* s) const {
  if (!s || !s->enabled() || !s->gameObject()->activeInHierarchy() || !s->IsInteractable()) return false;
  if (!IsUnder(s->transform(), transform())) return false;
  const Engine::Rect r = WorldRect(*s);
  if (r.width <= 0 || r.height <= 0) return false;
  // A cell scrolled out of its list's view is not there to choose.
  const Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  for (Engine::Transform* t = s->transform()->parent(); t && t != transform()->parent(); t = t->parent()) {
    Engine::ScrollRect* scroll = t->gameObject()->GetComponent<Engine::ScrollRect>();
    if (!scroll) continue;
    const Engine::RectTransform* view =
        scroll->viewport ? scroll->viewport.get() : Engine::AsRect(scroll->transform());
    if (!view) continue;
    const Engine::Rect v = view->worldRect();
    if (c.x < v.x || c.x > v.x + v.width || c.y < v.y || c.y > v.y + v.height) return false;
  }
  return true;
}

Engine::Selectable* UINavigation::FirstInReadingOrder() const {
  Engine::Selectable* best = nullptr;
  Vector2 bestAt;
  for (Engine::Selectable* s : gameObject()->GetComponentsInChildren<Engine::Selectable>()) {
    if (!Usable(s)) continue;
    const Vector2 c = Center(*s);
    // Top row first, then left to right; rows within a few units count as one.
    if (!best || c.y > bestAt.y + 4 || (std::abs(c.y - bestAt.y) <= 4 && c.x < bestAt.x)) {
      best = s;
      bestAt = c;
    }
  }
  return best;
}

// The highlight is always somewhere: where it was, else the screen's first button.
void UINavigation::EnsureCurrent() {
  // A highlight the player did not move there follows the screen's first button as it
  // comes and goes (a buy button that stands in for select).
  if (_current && !_autoPlaced && Usable(_current.get())) return;
  if (_pendingList) return;
  Engine::Selectable* best = Usable(firstSelected.get())      ? firstSelected.get()
                             : Usable(fallbackSelected.get()) ? fallbackSelected.get()
                                                              : nullptr;
  if (!best && Usable(_current.get())) return;
  _current = best ? best : FirstInReadingOrder();
  _autoPlaced = true;
}

void UINavigation::Update() {
  if (Top() != this) {
    _heldDirection = {};
    return;
  }
  EnsureCurrent();
  FollowPointer();
  // The key that opened this screen must not press a button on it in the same frame.
  if (Engine::Time::frameCount() == _enabledFrame) return;
  ReadInput();
}

// The mouse moving onto a button takes the highlight with it, so mouse and keys share
// one highlight: the keys go on from where the pointer was, never from a stale place.
void UINavigation::FollowPointer() {
  Engine::UIEventSystem* events = Engine::UIEventSystem::Find();
  const Engine::PointerEventData* mouse = events ? events->GetPointerEventData(-1) : nullptr;
  if (!mouse || !mouse->IsPointerMoving()) return;
  for (Engine::GameObject* go = mouse->pointerEnter.get(); go;) {
    if (auto* s = go->GetComponent<Engine::Selectable>(); s && Usable(s)) {
      if (s != _current.get()) Select(s);
      return;
    }
    Engine::Transform* parent = go->transform()->parent();
    go = parent ? parent->gameObject() : nullptr;
  }
}

void UINavigation::ReadInput() {
  // A text field being typed in keeps its keys (it lets go on Enter or Escape itself,
  // and that Enter is not a press of the next button).
  static int typingFrame = -1;
  const int frame = Engine::Time::frameCount();
  if (AnyInputFieldFocused(*gameObject())) {
    typingFrame = frame;
    return;
  }
  if (typingFrame == frame - 1) return;


  const bool confirm = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                       Input::GetControllerButtonDown(ControllerButton::A);
  const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetControllerButtonDown(ControllerButton::B);
  if (back) {
    if (backButton && backButton->gameObject()->activeInHierarchy() && backButton->IsInteractable())
      backButton->Press();
    return;
  }
  if (confirm) {
    Confirm();
    return;
  }

  const Vector2 held = HeldDirection();
  const float dt = Engine::Time::unscaledDeltaTime();
  if (held.x == 0 && held.y == 0) {
    _heldDirection = {};
    return;
  }
  if (held.x != _heldDirection.x || held.y != _heldDirection.y) {
    _heldDirection = held;
    _heldFor = 0;
    _sinceRepeat = 0;
    Move(held);
    return;
  }
  _heldFor += dt;
  if (_heldFor < repeatDelay) return;
  _sinceRepeat += dt;
  if (_sinceRepeat >= repeatInterval) {
    _sinceRepeat = 0;
    Move(held);
  }
}

void UINavigation::Confirm() {
  Engine::Selectable* s = _current.get();
  if (!Usable(s)) return;
  if (auto* button = dynamic_cast<Engine::Button*>(s)) {
    button->Press();
  } else if (auto* field = dynamic_cast<Engine::InputField*>(s)) {
    Engine::UIEventSystem::Get().SetSelectedGameObject(field->gameObject());
    field->ActivateInputField();
  }
}

bool UINavigation::MoveSlider(Vector2 direction) {
  auto* slider = dynamic_cast<Engine::Slider*>(_current.get());
  if (!slider || direction.x == 0) return false;
  const float step = (slider->maxValue() - slider->minValue()) / 10;
  const bool reversed = slider->direction == Engine::Slider::Direction::RightToLeft;
  slider->SetValue(slider->value() + ((direction.x > 0) != reversed ? step : -step));
  return true;
}

bool UINavigation::MoveInList(Vector2 direction) {
  int index = -1;
  Engine::ScrollList* list = _current ? ListOf(*_current, &index) : nullptr;
  if (!list) return false;
  Engine::ScrollRect* scroll = ListScrollRect(*list);
  const bool vertical = scroll && scroll->vertical;
  int step = 0;
  if (vertical && direction.y != 0) step = direction.y < 0 ? 1 : -1;
  if (!vertical && direction.x != 0) step = direction.x > 0 ? 1 : -1;
  if (step == 0) return false;
  // At either end the highlight stays (unless the list wraps); leaving the list is the other axis.
  if (list->selectedIndex() != index) list->Select(index);
  list->MoveSelection(step);
  SelectInList(list, list->selectedIndex());
  return true;
}

void UINavigation::Move(Vector2 direction) {
  if (!Usable(_current.get())) return;
  if (MoveSlider(direction) || MoveInList(direction)) return;
  // Sideways belongs to the screen's list, which steps itself, except along a row of
  // buttons (the garage's parts): there it moves between them.
  const bool alongRow = SidewaysListActive() && direction.x != 0;
  if (alongRow && !HasRowNeighbour(*_current)) return;
  int ownIndex = -1;
  Engine::ScrollList* ownList = ListOf(*_current, &ownIndex);
  const Engine::Rect from = WorldRect(*_current);
  const Vector2 c{from.x + from.width / 2, from.y + from.height / 2};
  Engine::Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Engine::Selectable* s : gameObject()->GetComponentsInChildren<Engine::Selectable>()) {
    if (s == _current.get() || !Usable(s)) continue;
    int otherIndex = -1;
    // Across a list the other cells are reached by stepping, not by jumping.
    if (ownList && ListOf(*s, &otherIndex) == ownList) continue;
    const Engine::Rect r = WorldRect(*s);
    const Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
    const float along = (p.x - c.x) * direction.x + (p.y - c.y) * direction.y;
    if (along <= 1) continue;
    const float across = direction.x != 0 ? Gap(from.y, from.y + from.height, r.y, r.y + r.height)
                                          : Gap(from.x, from.x + from.width, r.x, r.x + r.width);
    if (alongRow && (across > 0 || InSidewaysList(*s))) continue;
    const float score = along + across * 3;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) {
    _current = best;
    _autoPlaced = false;
  }
}

void UINavigation::LateUpdate() {
  if (_pendingList) {
    if (Engine::GameObject* cell = _pendingList->GetCell(_pendingIndex)) {
      Engine::Selectable* s = cell->GetComponent<Engine::Selectable>();
      if (!s) s = cell->GetComponentInChildren<Engine::Selectable>();
      if (s) {
        _current = s;
        _autoPlaced = false;
        _pendingList = nullptr;
        _pendingIndex = -1;
      }
    }
  }
  if (Top() == this) {
    EnsureCurrent();
    ShareArrowKeys();
  }
  PlaceHighlight();
}

// The list takes the arrow keys unless the highlight sits in a row of buttons.
void UINavigation::ShareArrowKeys() {
  if (SidewaysListActive() && _current) sidewaysList->arrowKeys = !HasRowNeighbour(*_current);
}

bool UINavigation::SidewaysListActive() const {
  return sidewaysList && sidewaysList->gameObject()->activeInHierarchy();
}

bool UINavigation::InSidewaysList(const Engine::Selectable& s) const {
  return sidewaysList && IsUnder(s.transform(), sidewaysList->transform());
}

bool UINavigation::HasRowNeighbour(const Engine::Selectable& s) const {
  if (InSidewaysList(s)) return false;
  const Engine::Rect from = WorldRect(s);
  for (Engine::Selectable* other : gameObject()->GetComponentsInChildren<Engine::Selectable>()) {
    if (other == &s || !Usable(other) || InSidewaysList(*other)) continue;
    const Engine::Rect r = WorldRect(*other);
    if (Gap(from.y, from.y + from.height, r.y, r.y + r.height) == 0) return true;
  }
  return false;
}

void UINavigation::MakeHighlight() {
  if (!Engine::AsRect(transform())) return;
  Engine::RectTransform* frame = Engine::RectTransform::Create("NavHighlight", transform());
  frame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  frame->SetPivot({0.5f, 0.5f});
  // Four bars along the edges keep their width whatever the button's size.
  struct Edge {
    const char* name;
    Vector2 min, max, size;
  };
  const Edge edges[4] = {{"Top", {0, 1}, {1, 1}, {0, kFrameWidth}},
                         {"Bottom", {0, 0}, {1, 0}, {0, kFrameWidth}},
                         {"Left", {0, 0}, {0, 1}, {kFrameWidth, 0}},
                         {"Right", {1, 0}, {1, 1}, {kFrameWidth, 0}}};
  for (const Edge& e : edges) {
    Engine::RectTransform* bar = Engine::RectTransform::Create(e.name, frame);
    bar->SetAnchors(e.min, e.max);
    bar->SetPivot({e.min.x == e.max.x ? e.min.x : 0.5f, e.min.y == e.max.y ? e.min.y : 0.5f});
    bar->SetAnchoredPosition({0, 0});
    bar->SetSizeDelta(e.size);
    Engine::Image* image = bar->gameObject()->AddComponent<Engine::Image>();
    image->color = kFrameColor;
    image->raycastTarget = false;
    image->cornerRadius = kFrameWidth / 2;
  }
  frame->gameObject()->SetActive(false);
  _highlight = frame;
}

void UINavigation::PlaceHighlight() {
  Engine::RectTransform* frame = _highlight.get();
  if (!frame) return;
  Engine::Selectable* s = _current.get();
  const bool show = Top() == this && Usable(s);
  if (frame->gameObject()->activeSelf() != show) frame->gameObject()->SetActive(show);
  if (!show) return;
  if (frame->GetSiblingIndex() != transform()->childCount() - 1) frame->SetAsLastSibling();
  const Engine::Rect r = WorldRect(*s);
  const Engine::Vector3 scale = transform()->lossyScale();
  const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
  frame->SetSizeDelta({r.width / sx + kFrameMargin * 2, r.height / sy + kFrameMargin * 2});
  frame->SetPosition({r.x + r.width / 2, r.y + r.height / 2, 0});
  // A slow pulse draws the eye without hiding the button.
  const float pulse = 0.75f + 0.25f * std::sin(Engine::Time::unscaledTime() * 5.0f);
  for (int i = 0; i < frame->childCount(); ++i)
    if (auto* image = frame->GetChild(i)->gameObject()->GetComponent<Engine::Image>())
      image->color = {kFrameColor.r, kFrameColor.g, kFrameColor.b, pulse};
}

}  // namespace GameCore
