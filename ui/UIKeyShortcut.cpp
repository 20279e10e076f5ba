/*
 * Presses a button when its key, alternate key or controller button goes down. Awake turns the
 * configured names into codes, OnEnable notes the frame in which the button appeared, and Update
 * polls the input. When the top navigation handles this button, Update asks LetterPressed instead,
 * so that the keys the two share do not act twice.
 */
#include "ui/UIKeyShortcut.h"

#include <array>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "ui/UINavigation.h"

namespace GameCore {

REGISTER_COMPONENT(UIKeyShortcut, "GameCore.UIKeyShortcut");

namespace {

using Engine::ControllerButton;
using Engine::KeyCode;

// Returns 0 for an empty or unknown name, which the callers read as no key. Matching is
// case-sensitive: "R" is found, "r" and "return" are not.
int KeyNamed(const std::string& name) {
  // Relies on the letter codes being consecutive: "C" gives the code of A plus 2.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<int>(KeyCode::A) + (name[0] - 'A');
  static const std::array<std::pair<const char*, KeyCode>, 10> kKeys = {{{"Return", KeyCode::Return},
                                                                         {"Space", KeyCode::Space},
                                                                         {"Escape", KeyCode::Escape},
                                                                         {"Backspace", KeyCode::Backspace},
                                                                         {"Tab", KeyCode::Tab},
                                                                         {"LeftArrow", KeyCode::LeftArrow},
                                                                         {"RightArrow", KeyCode::RightArrow},
                                                                         {"UpArrow", KeyCode::UpArrow},
                                                                         {"DownArrow", KeyCode::DownArrow},
                                                                         {"F1", KeyCode::F1}}};
  for (auto& [n, k] : kKeys)
    if (name == n) return static_cast<int>(k);
  return 0;
}

// Returns -1 for an empty or unknown name, not 0 as KeyNamed does, so a pad code is tested with >=
// 0.
int PadNamed(const std::string& name) {
  static const std::array<std::pair<const char*, ControllerButton>, 8> kPad = {{{"A", ControllerButton::A},
                                                                               {"B", ControllerButton::B},
                                                                               {"X", ControllerButton::X},
                                                                               {"Y", ControllerButton::Y},
                                                                               {"Start", ControllerButton::Start},
                                                                               {"Back", ControllerButton::Back},
                                                                               {"LB", ControllerButton::LeftShoulder},
                                                                               {"RB", ControllerButton::RightShoulder}}};
  for (auto& [n, b] : kPad)
    if (name == n) return static_cast<int>(b);
  return -1;
}

// These keys are left to the navigation where it handles the button. Tab and the arrows are not
// among them, so they still count as the shortcut's own.
bool IsNavigationKey(int key) {
  return key == static_cast<int>(KeyCode::Return) || key == static_cast<int>(KeyCode::Space) ||
         key == static_cast<int>(KeyCode::Escape);
}

}  // namespace

// The shortcut's own keys that are not the navigation's, pressed this frame.
bool UIKeyShortcut::LetterPressed() const {
  // An unset key is 0 and is rejected before the input is asked about it.
  auto down = [](int key) { return key && !IsNavigationKey(key) && Engine::Input::GetKeyDown(static_cast<KeyCode>(key)); };
  // A and B are left to the navigation, as Return, Space and Escape are; X, Y, Start, Back, LB and
  // RB still press the button.
  const bool padOwn = _pad >= 0 && _pad != static_cast<int>(ControllerButton::A) && _pad != static_cast<int>(ControllerButton::B) &&
                      Engine::Input::GetControllerButtonDown(static_cast<ControllerButton>(_pad));
  return down(_key) || down(_alternateKey) || padOwn;
}

void UIKeyShortcut::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("key", key)("alternateKey", alternateKey)("pad", pad);
}

// The names are resolved here and nowhere else, so changing key, alternateKey or pad later does
// not alter what Update polls.
void UIKeyShortcut::Awake() {
  _button = GetComponent<Engine::Button>();
  _key = KeyNamed(key);
  _alternateKey = KeyNamed(alternateKey);
  _pad = PadNamed(pad);
}

// Noted on each enable, so a button that is hidden and shown again skips its first frame again.
void UIKeyShortcut::OnEnable() { _shownFrame = Engine::Time::frameCount(); }

void UIKeyShortcut::Update() {
  // The key that revealed the button (a skip) must not press it in the same frame.
  if (!_button || Engine::Time::frameCount() == _shownFrame || UINavigation::Covered()) return;
  // Take key Return and alternate key R on a button the navigation handles. Pressing Return makes
  // this true, then LetterPressed turns it false; pressing R leaves it true in both.
  bool pressed = (_key && Engine::Input::GetKeyDown(static_cast<KeyCode>(_key))) ||
                       (_alternateKey && Engine::Input::GetKeyDown(static_cast<KeyCode>(_alternateKey))) ||
                       (_pad >= 0 && Engine::Input::GetControllerButtonDown(static_cast<ControllerButton>(_pad)));
  // Where the keys move a highlight, confirm and back press what it says, not this.
  if (pressed && (IsNavigationKey(_key) || IsNavigationKey(_alternateKey) || _pad >= 0))
    if (UINavigation* nav = UINavigation::Top(); nav && nav->Navigates(*_button)) pressed = LetterPressed();
  // Several of the inputs going down in one frame still make a single press.
  if (pressed) _button->Press();
}

}  // namespace GameCore
