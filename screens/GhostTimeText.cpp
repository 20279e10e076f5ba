/*
 * Compares the step at which this run finished with the ghost's and shows the difference as
 * signed, coloured text. Refresh does the work: it clears _shown, fills it only when both finishes
 * are known, and makes the badge's visibility match. OnEnable runs it at each opening and Update
 * repeats it until a value turns up, which then stays until the next opening.
 */
#include "screens/GhostTimeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "vehicle/CarPoseRecorder.h"
#include "vehicle/GhostCar.h"

namespace GameCode {

REGISTER_COMPONENT(GhostTimeText, "GameCode.GhostTimeText");

namespace {

constexpr Engine::Color kAhead{0.29f, 0.87f, 0.5f, 1};
constexpr Engine::Color kBehind{1.0f, 0.42f, 0.42f, 1};

}  // namespace

std::string GhostTimeText::Format(double seconds) {
  // Rounding comes before the choice of sign, so -0.004 prints "0.00 s" without a minus. The sign
  // is printed apart from the digits because whole division would lose it below one second: -0.24
  // becomes -24, and -24 / 100 is 0.
  const long hundredths = std::lround(seconds * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld s", hundredths < 0 ? "-" : hundredths > 0 ? "+" : "",
                std::labs(hundredths) / 100, std::labs(hundredths) % 100);
  return text;
}

void GhostTimeText::Awake() {
  _bg = gameObject()->FindChild("Bg");
  if (Engine::GameObject* value = gameObject()->FindChild("Bg/Txt_Value")) _txtValue = value->GetComponent<Engine::Text>();
  if (Engine::GameObject* car = gameObject()->FindChild("Bg/Img_Ghost")) _imgGhost = car->GetComponent<Engine::Image>();
}

// The screen is kept between levels: each opening reads the level it closes.
void GhostTimeText::OnEnable() { Refresh(); }

void GhostTimeText::Update() {
  if (!_shown) Refresh();
}

void GhostTimeText::Refresh() {
  // Cleared first, so a reopened screen cannot keep the previous level's difference when this
  // level has none.
  _shown.reset();
  const LevelController* level = LevelController::Instance();
  const GhostCar* ghost = GhostCar::Current();
  const CarPoseRecorder* recorder = CarPoseRecorder::Find();
  const CarPoseTrack* mine = recorder ? recorder->Track() : nullptr;
  if (level && level->IsSucceeding() && ghost && ghost->FinishStep() && mine && mine->finishStep) {
    // Both counted in fixed steps from the car's first, so the difference is game time.
    _shown = (*mine->finishStep - *ghost->FinishStep()) * static_cast<double>(Engine::Time::fixedDeltaTime());
    if (Engine::Text* text = _txtValue.get()) {
      text->text = Format(*_shown);
      // Rounded the same way as in Format, so the colour agrees with the printed sign.
      const long hundredths = std::lround(*_shown * 100);
      text->color = hundredths < 0 ? kAhead : hundredths > 0 ? kBehind : Engine::Color::white();
    }
    // The ghost's own car, as it drove.
    if (Engine::Image* image = _imgGhost.get())
      if (auto* sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/Cars/Car_0" + std::to_string(ghost->track().car)))
        image->sprite = sprite;
  }
  // Only the Bg child is switched, not this object, so Update keeps running and can show the badge
  // later.
  if (Engine::GameObject* bg = _bg.get(); bg && bg->activeSelf() != _shown.has_value()) bg->SetActive(_shown.has_value());
}

}  // namespace GameCode
