#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

struct Event {
  enum class Kind { Key, PointerDown, PointerMove, PointerUp, MouseMove, Text } kind;
  KeyCode key = KeyCode::None;
  bool down = false;
  int id = 0;
  Vector2 position;
  std::string text;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> pressed{};   // went down this frame
  std::array<bool, kKeys> released{};  // went up this frame
  std::vector<Pointer> pointers;
  std::vector<Event> queue;
  Vector2 mouse;
  std::string typed;
  bool textEvents = false;
};

State& state() {
  static State s;
  return s;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }

Pointer* FindPointer(int id) {
  for (auto& p : state().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return state().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return state().pressed[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state().released[Index(key)]; }
bool Input::anyKey() {
  auto& h = state().held;
  return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  auto& p = state().pressed;
  return std::any_of(p.begin(), p.end(), [](bool b) { return b; });
}

const std::vector<Pointer>& Input::pointers() { return state().pointers; }
const Pointer* Input::GetPointer(int id) { return FindPointer(id); }
Vector2 Input::mousePosition() { return state().mouse; }

void Input::QueueKey(KeyCode key, bool down) { state().queue.push_back({Event::Kind::Key, key, down, 0, {}, {}}); }
void Input::QueuePointerDown(int id, Vector2 position) {
  state().queue.push_back({Event::Kind::PointerDown, KeyCode::None, true, id, position, {}});
}
void Input::QueuePointerMove(int id, Vector2 position) {
  state().queue.push_back({Event::Kind::PointerMove, KeyCode::None, false, id, position, {}});
}
void Input::QueuePointerUp(int id, Vector2 position) {
  state().queue.push_back({Event::Kind::PointerUp, KeyCode::None, false, id, position, {}});
}
void Input::QueueMouseMove(Vector2 position) {
  state().queue.push_back({Event::Kind::MouseMove, KeyCode::None, false, -1, position, {}});
}

const std::string& Input::inputString() { return state().typed; }
bool Input::textEventsAvailable() { return state().textEvents; }
void Input::SetTextEventsAvailable(bool available) { state().textEvents = available; }
void Input::QueueText(std::string utf8) {
  state().queue.push_back({Event::Kind::Text, KeyCode::None, false, 0, {}, std::move(utf8)});
}

void Input::BeginFrame() {
  State& s = state();
  s.typed.clear();
  s.pressed.fill(false);
  s.released.fill(false);
  // Pointers that ended last frame are gone; the rest stand still until moved.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
  for (auto& p : s.pointers) {
    p.phase = PointerPhase::Stationary;
    p.delta = {};
  }
  std::vector<Event> events;
  events.swap(s.queue);
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Key: {
        size_t i = Index(e.key);
        if (e.down && !s.held[i]) s.pressed[i] = true;
        if (!e.down && s.held[i]) s.released[i] = true;
        s.held[i] = e.down;
        break;
      }
      case Event::Kind::PointerDown: {
        if (e.id == -1) s.mouse = e.position;
        Pointer* p = FindPointer(e.id);
        if (p && p->phase != PointerPhase::Ended) break;  // already down
        if (p) *p = {e.id, e.position, {}, PointerPhase::Began};
        else s.pointers.push_back({e.id, e.position, {}, PointerPhase::Began});
        if (e.id == -1) {
          s.pressed[Index(KeyCode::Mouse0)] = !s.held[Index(KeyCode::Mouse0)];
          s.held[Index(KeyCode::Mouse0)] = true;
        }
        break;
      }
      case Event::Kind::PointerMove: {
        if (e.id == -1) s.mouse = e.position;
        if (Pointer* p = FindPointer(e.id); p && p->phase != PointerPhase::Ended) {
          p->delta += e.position - p->position;
          p->position = e.position;
          if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
        }
        break;
      }
      case Event::Kind::PointerUp: {
        if (e.id == -1) {
          s.mouse = e.position;
          if (s.held[Index(KeyCode::Mouse0)]) s.released[Index(KeyCode::Mouse0)] = true;
          s.held[Index(KeyCode::Mouse0)] = false;
        }
        if (Pointer* p = FindPointer(e.id)) {
          p->delta += e.position - p->position;
          p->position = e.position;
          p->phase = PointerPhase::Ended;
        }
        break;
      }
      case Event::Kind::MouseMove:
        s.mouse = e.position;
        break;
      case Event::Kind::Text:
        s.typed += e.text;
        break;
    }
  }
}

void Input::Reset() { state() = State{}; }

}  // namespace Engine
