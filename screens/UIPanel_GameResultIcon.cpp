/*
 * Drives the look of one mascot icon: SetTrigger picks the state and restarts its clock, Apply
 * swaps the sprite and resets the scale, and Update animates that scale frame by frame.
 */
#include "screens/UIPanel_GameResultIcon.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace GameCode {

REGISTER_COMPONENT(UIPanel_GameResultIcon, "GameCode.UIPanel_GameResultIcon");

namespace {

constexpr const char* kEmpty = "Sprites/UI/MascotIcon_Empty";
constexpr const char* kLit = "Sprites/UI/MascotIcon";
constexpr float kPopSeconds = 0.25f;

}  // namespace

void UIPanel_GameResultIcon::Awake() {
  _image = GetComponent<Engine::Image>();
  Apply();
}

void UIPanel_GameResultIcon::SetTrigger(const std::string& trigger) {
  // An unknown trigger is ignored, so _state holds one of these three names and the else branch in
  // Update can only mean MascotFlash.
  if (trigger != "Default" && trigger != "MascotItem" && trigger != "MascotFlash") return;
  _state = trigger;
  _time = 0;
  Apply();
}

void UIPanel_GameResultIcon::Apply() {
  if (_image) {
    if (Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>(_state == "Default" ? kEmpty : kLit))
      _image->sprite = sprite;
  }
  transform()->SetLocalScale(Engine::Vector3::one());
}

void UIPanel_GameResultIcon::Update() {
  if (_state == "Default") return;
  _time += Engine::Time::deltaTime();
  float scale = 1;
  if (_state == "MascotItem") {
    // One pop while it is counted.
    const float t = std::min(1.0f, _time / kPopSeconds);
    // Half a sine wave: at 0.125 s t is 0.5 and the scale peaks at 1.35; from 0.25 s on t stays 1
    // and the scale rests at about 1.
    scale = 1 + 0.35f * std::sin(t * 3.14159265f);
  } else {
    // A collected mascot breathes gently.
    scale = 1 + 0.06f * std::sin(_time * 6.0f);
  }
  transform()->SetLocalScale(Engine::Vector3(scale, scale, 1));
}

}  // namespace GameCode
