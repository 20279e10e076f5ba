/*
 * Fills the loading bar and writes its percentage. LoadingBar works out the fill from GameInit's
 * load and protection time; LoadingProgress only reads the fill back from the image and formats
 * it.
 */
#include "monetization/LoadingProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/GameInit.h"

namespace GameCode {

REGISTER_COMPONENT(LoadingProgress, "GameCode.LoadingProgress");
REGISTER_COMPONENT(LoadingBar, "GameCode.LoadingBar");

// 0.374 gives "LOADING...37%"; a negative fill counts as 0.
std::string LoadingProgress::Format(float fillAmount) {
  return "LOADING..." + std::to_string(std::lround(std::max(0.0f, fillAmount) * 100.0f)) + "%";
}

void LoadingProgress::Start() {
  Engine::Transform* bar = transform();
  if (bar->childCount() > 1) num = bar->GetChild(1)->gameObject()->GetComponent<Engine::Text>();
  if (bar->childCount() > 0) fill = bar->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
  if (num) num->text = "0%";
  if (fill) fill->fillAmount = 0;
}

void LoadingProgress::FixedUpdate() {
  if (num) num->text = Format(fill ? fill->fillAmount : 0.0f);
}

void LoadingBar::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("loader", loader);
}

void LoadingBar::Update() {
  auto* image = GetComponent<Engine::Image>();
  if (!image || !loader) return;
  elapsed_ += Engine::Time::deltaTime();
  float byLoad = loader->load() ? std::min(1.0f, loader->load()->progress() / 0.9f) : 0.0f;
  // A protection time of zero or less counts as already over, which also avoids the division.
  float byTime = loader->ForceEnterGameCd > 0 ? std::min(1.0f, elapsed_ / loader->ForceEnterGameCd) : 1.0f;
  // At load progress 0.45 and 2 of 5 seconds, the lower of 0.5 and 0.4 counts. The outer max keeps
  // the bar from moving back when GameInit sets a longer protection time.
  image->fillAmount = std::max(image->fillAmount.value(), std::min(byLoad, byTime));
}

}  // namespace GameCode
