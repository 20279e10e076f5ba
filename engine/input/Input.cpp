/*
 * Turns queued input events into state that game code polls. The Queue functions only append to a
 * list; BeginFrame clears the values that last one frame, then replays the list in arrival order
 * into one shared State, which the getters read. A queued event is therefore unseen until the next
 * BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

// One shape for all kinds, with fields shared between them: id is a pointer id, a pad button or a
// pad axis, position also carries wheel notches, and down also tells whether a pad was connected.
struct Event {
  enum class Kind { Key, PointerDown, PointerMove, PointerUp, MouseMove, MouseWheel, Text, PadButton, PadAxis, PadConnected };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  int id = 0;
  Vector2 position;
  std::string text;
  float value = 0;
};

Event Make(Event::Kind kind, KeyCode key, bool down, int id = 0, Vector2 position = {}) {
  Event e;
  e.kind = kind;
  e.key = key;
  e.down = down;
  e.id = id;
  e.position = position;
  return e;
}

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kPadButtons = static_cast<size_t>(ControllerButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(ControllerAxis::Count);

struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> pressed{};   // went down this frame
  std::array<bool, kKeys> released{};  // went up this frame
  std::vector<Pointer> pointers;
  std::vector<Event> queue;
  Vector2 mouse;
  Vector2 wheel;
  std::string typed;
  bool textEvents = false;
  std::array<bool, kPadButtons> padHeld{};
  std::array<bool, kPadButtons> padPressed{};
  std::array<float, kPadAxes> padAxes{};
  int pads = 0;
};

State& state() {
  static State s;
  return s;
}

// Outside State, so a Reset moves it on rather than back to a value already seen.
unsigned long long s_changes = 0;

size_t Index(KeyCode key) { return static_cast<size_t>(key); }

Pointer* FindPointer(int id) {
  for (auto& p : state().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

// The key indexes the array directly, so it must be below KeyCode::Count.
bool Input::GetKey(KeyCode key) { return state().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return state().pressed[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state().released[Index(key)]; }
// Mouse0 counts as a key here, as BeginFrame keeps it in the same array; pad buttons do not.
bool Input::anyKey() {
  auto& h = state().held;
  return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  auto& p = state().pressed;
  return std::any_of(p.begin(), p.end(), [](bool b) { return b; });
}

const std::vector<Pointer>& Input::pointers() { return state().pointers; }
// Points into a vector that BeginFrame grows and shrinks, so it must not be kept across frames.
// Null for an unknown id; a pointer that ended is still found until the next BeginFrame.
const Pointer* Input::GetPointer(int id) { return FindPointer(id); }
Vector2 Input::mousePosition() { return state().mouse; }
Vector2 Input::mouseScrollDelta() { return state().wheel; }

bool Input::GetControllerButton(ControllerButton button) {
  return state().padHeld[static_cast<size_t>(button)];
}
bool Input::GetControllerButtonDown(ControllerButton button) {
  return state().padPressed[static_cast<size_t>(button)];
}
float Input::GetControllerAxis(ControllerAxis axis) { return state().padAxes[static_cast<size_t>(axis)]; }
int Input::controllerCount() { return state().pads; }

void Input::QueueKey(KeyCode key, bool down) { state().queue.push_back(Make(Event::Kind::Key, key, down)); }
void Input::QueuePointerDown(int id, Vector2 position) {
  state().queue.push_back(Make(Event::Kind::PointerDown, KeyCode::None, true, id, position));
}
void Input::QueuePointerMove(int id, Vector2 position) {
  state().queue.push_back(Make(Event::Kind::PointerMove, KeyCode::None, false, id, position));
}
void Input::QueuePointerUp(int id, Vector2 position) {
  state().queue.push_back(Make(Event::Kind::PointerUp, KeyCode::None, false, id, position));
}
void Input::QueueMouseMove(Vector2 position) {
  state().queue.push_back(Make(Event::Kind::MouseMove, KeyCode::None, false, -1, position));
}
void Input::QueueMouseWheel(Vector2 notches) {
  state().queue.push_back(Make(Event::Kind::MouseWheel, KeyCode::None, false, -1, notches));
}
void Input::QueueControllerButton(ControllerButton button, bool down) {
  Event e = Make(Event::Kind::PadButton, KeyCode::None, down, static_cast<int>(button));
  state().queue.push_back(e);
}
void Input::QueueControllerAxis(ControllerAxis axis, float value) {
  Event e = Make(Event::Kind::PadAxis, KeyCode::None, false, static_cast<int>(axis));
  e.value = value;
  state().queue.push_back(e);
}
void Input::QueueControllerConnected(bool connected) {
  state().queue.push_back(Make(Event::Kind::PadConnected, KeyCode::None, connected));
}

const std::string& Input::inputString() { return state().typed; }
bool Input::textEventsAvailable() { return state().textEvents; }
void Input::SetTextEventsAvailable(bool available) { state().textEvents = available; }
void Input::QueueText(std::string utf8) {
  Event e = Make(Event::Kind::Text, KeyCode::None, false);
  e.text = std::move(utf8);
  state().queue.push_back(std::move(e));
}

void Input::BeginFrame() {
  State& s = state();
  s.typed.clear();
  s.wheel = {};
  s.pressed.fill(false);
  s.released.fill(false);
  s.padPressed.fill(false);
  // Pointers that ended last frame are gone; the rest stand still until moved.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
  for (auto& p : s.pointers) {
    p.phase = PointerPhase::Stationary;
    p.delta = {};
  }
  std::vector<Event> events;
  events.swap(s.queue);
  // Moves by 1 however many events came in. Clearing last frame's presses above does not count as
  // a change.
  if (!events.empty()) ++s_changes;
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Key: {
        size_t i = Index(e.key);
        // Repeats while held give no new press. A tap that goes down and up between two frames
        // sets both pressed and released and leaves held false, so it is not lost.
        if (e.down && !s.held[i]) s.pressed[i] = true;
        if (!e.down && s.held[i]) s.released[i] = true;
        s.held[i] = e.down;
        break;
      }
      case Event::Kind::PointerDown: {
        if (e.id == -1) s.mouse = e.position;
        Pointer* p = FindPointer(e.id);
        if (p && p->phase != PointerPhase::Ended) break;  // already down
        // The id ended earlier in this same replay; its slot is begun again, which keeps ids
        // unique in the list.
        if (p) *p = {e.id, e.position, {}, PointerPhase::Began};
        else s.pointers.push_back({e.id, e.position, {}, PointerPhase::Began});
        if (e.id == -1) {
          // Must come before held is set, or it would come out false.
          s.pressed[Index(KeyCode::Mouse0)] = !s.held[Index(KeyCode::Mouse0)];
          s.held[Index(KeyCode::Mouse0)] = true;
        }
        break;
      }
      case Event::Kind::PointerMove: {
        if (e.id == -1) s.mouse = e.position;
        if (Pointer* p = FindPointer(e.id); p && p->phase != PointerPhase::Ended) {
          // Adds up over the frame: moves from x 10 to 13 and then to 20 give a delta of 10.
          p->delta += e.position - p->position;
          p->position = e.position;
          // Began outlasts moves in the same frame, so readers still see the press.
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
          // Stays in the list for this frame so readers can see the end; the next BeginFrame
          // removes it.
          p->phase = PointerPhase::Ended;
        }
        break;
      }
      case Event::Kind::MouseMove:
        s.mouse = e.position;
        break;
      case Event::Kind::MouseWheel:
        s.wheel += e.position;
        break;
      case Event::Kind::Text:
        s.typed += e.text;
        break;
      case Event::Kind::PadButton: {
        auto i = static_cast<size_t>(e.id);
        // A negative id turns into a huge size_t, so this one test rejects both ends.
        if (i >= kPadButtons) break;
        if (e.down && !s.padHeld[i]) s.padPressed[i] = true;
        s.padHeld[i] = e.down;
        break;
      }
      case Event::Kind::PadAxis:
        if (static_cast<size_t>(e.id) < kPadAxes) s.padAxes[static_cast<size_t>(e.id)] = e.value;
        break;
      case Event::Kind::PadConnected:
        // Stops at 0, so a disconnect without a matching connect does not make the next pad count
        // as none.
        s.pads = std::max(0, s.pads + (e.down ? 1 : -1));
        // The pads share one set of buttons and axes, so it is cleared when the last one goes.
        if (s.pads == 0) {
          // An unplugged pad must not leave a pedal held.
          s.padHeld.fill(false);
          s.padAxes.fill(0);
        }
        break;
    }
  }
}

void Input::Reset() {
  // Held keys simply vanish: no release is reported, and queued events and the text flag go too.
  state() = State{};
  ++s_changes;
}

unsigned long long Input::changeCount() { return s_changes; }

}  // namespace Engine
