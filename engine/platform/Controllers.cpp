/*
 * Keeps SDL game controllers open while they are plugged in and turns their events into queued
 * Input calls. Open pads live in one map keyed by SDL's joystick instance id, filled by Open and
 * emptied by Close, and both report the change to Input. Start has to succeed before pads can be
 * opened, HandleEvent then takes events from the host's loop, and Stop closes what is left. The
 * queued calls do not carry a pad id, so several pads reach Input as one stream.
 */
#include "engine/platform/Controllers.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

std::map<SDL_JoystickID, SDL_GameController*>& pads() {
  static std::map<SDL_JoystickID, SDL_GameController*> open;
  return open;
}

bool g_started = false;

// Takes a device index, which is a position in SDL's current list, and stores the pad under its
// instance id, which stays the same until the pad is unplugged.
void Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // SDL counts opens per device, so a second open is undone by one close; the handle in the map
  // stays usable and Input hears of the pad once.
  if (pads().count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads()[id] = pad;
  Input::QueueControllerConnected(true);
  const char* name = SDL_GameControllerName(pad);
  Debug::Log(std::string("Controller connected: ") + (name ? name : "unnamed"));
}

// An id that is not in the map, such as that of a pad that failed to open, is ignored, so Input
// gets no disconnect for a pad it was never told about.
void Close(SDL_JoystickID id) {
  auto it = pads().find(id);
  if (it == pads().end()) return;
  SDL_GameControllerClose(it->second);
  pads().erase(it);
  Input::QueueControllerConnected(false);
  Debug::Log("Controller disconnected");
}

bool MapButton(Uint8 button, ControllerButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = ControllerButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = ControllerButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = ControllerButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = ControllerButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = ControllerButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = ControllerButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = ControllerButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = ControllerButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = ControllerButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = ControllerButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = ControllerButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = ControllerButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = ControllerButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = ControllerButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = ControllerButton::DpadRight; return true;
    default: return false;
  }
}

bool MapAxis(Uint8 axis, ControllerAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = ControllerAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = ControllerAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = ControllerAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = ControllerAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = ControllerAxis::TriggerLeft; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = ControllerAxis::TriggerRight; return true;
    default: return false;
  }
}

}  // namespace

bool Controllers::Start() {
  if (g_started) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogWarning(std::string("Game controllers are unavailable: ") + SDL_GetError());
    return false;
  }
  g_started = true;
  // Pads already plugged in arrive as device-added events too; Open ignores repeats.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  return true;
}

// Pads are closed before the subsystem quits, since their handles belong to it. Close erases its
// entry, so taking the first one repeatedly empties the map.
void Controllers::Stop() {
  if (!g_started) return;
  while (!pads().empty()) Close(pads().begin()->first);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_started = false;
}

int Controllers::openCount() { return static_cast<int>(pads().size()); }

bool Controllers::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    // `which` is a device index in the added event but an instance id in the removed one, hence
    // the different parameters of Open and Close.
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ControllerButton button;
      if (MapButton(e.cbutton.button, button))
        Input::QueueControllerButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      ControllerAxis axis;
      // Raw values run from -32768 to 32767: 32767 becomes 1, 16384 about 0.5, and -32768 a hair
      // below -1.
      if (MapAxis(e.caxis.axis, axis)) Input::QueueControllerAxis(axis, e.caxis.value / 32767.0f);
      return true;
    }
    default: return false;
  }
}

}  // namespace Engine
