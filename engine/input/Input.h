#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Engine {

enum class PointerPhase { Began, Moved, Stationary, Ended };

// Game-controller buttons and axes, named after their place on an Xbox-style pad.
enum class ControllerButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                              DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// A mouse or a finger, in window pixels with the origin at the bottom left.
// The mouse is pointer -1; fingers are 0, 1, ...
struct Pointer {
  int id = 0;
  Vector2 position;
  Vector2 delta;
  PointerPhase phase = PointerPhase::Began;
};

// Keys and pointers for this frame. Events (from SDL or from a test's script) queue up
// and are applied at the start of the next frame, so a frame sees one consistent state.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Pointers touching this frame, including those that ended this frame.
  static const std::vector<Pointer>& pointers();
  static const Pointer* GetPointer(int id);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button) { return button == 0 && GetKey(KeyCode::Mouse0); }
  static bool GetMouseButtonDown(int button) { return button == 0 && GetKeyDown(KeyCode::Mouse0); }
  static bool GetMouseButtonUp(int button) { return button == 0 && GetKeyUp(KeyCode::Mouse0); }
  // Wheel notches turned this frame: y up (away from the player) is positive, x right.
  static Vector2 mouseScrollDelta();

  // Controllers: every connected pad counts, so any of them drives. Axes are -1..1,
  // triggers 0..1.
  static bool GetControllerButton(ControllerButton button);
  static bool GetControllerButtonDown(ControllerButton button);
  static float GetControllerAxis(ControllerAxis axis);
  static int controllerCount();
  // Bumped by every frame that applied an event and by Reset: while it stays the same,
  // nothing is held differently and nothing went down or up.
  static unsigned long long changeCount();

  // Text typed this frame (UTF-8), from the back end's text events; empty without them.
  static const std::string& inputString();
  // Whether the back end delivers text events; without them, text fields read keys.
  static bool textEventsAvailable();
  static void SetTextEventsAvailable(bool available);
  static void QueueText(std::string utf8);

  // Queued events; the back ends and tests call these.
  static void QueueKey(KeyCode key, bool down);
  static void QueuePointerDown(int id, Vector2 position);
  static void QueuePointerMove(int id, Vector2 position);
  static void QueuePointerUp(int id, Vector2 position);
  static void QueueMouseMove(Vector2 position);
  static void QueueMouseWheel(Vector2 notches);
  static void QueueControllerButton(ControllerButton button, bool down);
  static void QueueControllerAxis(ControllerAxis axis, float value);
  // A pad came or went; when the last one goes, its buttons and axes let go.
  static void QueueControllerConnected(bool connected);

  // Applies queued events; the runtime calls this first in every frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace Engine
