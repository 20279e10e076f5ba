/*
 * Runs one full-screen ad from set-up to removal. Setup() fills the card and wires the buttons,
 * Update() advances the real-time clock and reads keys, and Refresh() turns the elapsed time into
 * the bar, the countdown and the visible buttons. Close() and Skip() check whether they apply and
 * then meet in Finish(), which reports the result to the local ad network once and destroys the
 * object.
 */
#include "engine/sdk/HouseAdOverlay.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

REGISTER_COMPONENT(HouseAdOverlay, "Engine.HouseAdOverlay");

namespace {
// Looks a component up by child path and gives null when the child is absent, so a template
// without some part still works; callers test the result.
template <class T>
T* Part(const GameObject* root, std::string_view path) {
  GameObject* child = root->FindChild(path);
  return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

void HouseAdOverlay::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("titles", titles)("lines", lines)("sprites", sprites);
}

Button* HouseAdOverlay::closeButton() const { return Part<Button>(gameObject(), "Btn_Close"); }
Button* HouseAdOverlay::skipButton() const { return Part<Button>(gameObject(), "Btn_Skip"); }

void HouseAdOverlay::Setup(LocalMaxSdk::Kind kind, const std::string& unit, float length, int card) {
  kind_ = kind;
  unit_ = unit;
  length_ = length;
  elapsed_ = 0;
  if (!titles.empty()) {
    // The card number wraps round the list: with 3 titles, card 7 shows index 1. A shorter list of
    // lines gives empty text, and a shorter list of sprites leaves the template's picture.
    size_t i = static_cast<size_t>(card) % titles.size();
    title_ = titles[i];
    if (Text* t = Part<Text>(gameObject(), "Card/Txt_Title")) t->text = titles[i];
    if (Text* t = Part<Text>(gameObject(), "Card/Txt_Line")) t->text = i < lines.size() ? lines[i] : "";
    if (Image* art = Part<Image>(gameObject(), "Card/Img_Art"); art && i < sprites.size())
      art->sprite = Resources::Load<Sprite>(sprites[i]);
  }
  if (Text* label = Part<Text>(gameObject(), "Txt_Kind"))
    label->text = kind == LocalMaxSdk::Kind::Rewarded ? "Rewarded video" : "Advertisement";
  if (Button* close = closeButton()) {
    close->onClick.AddListener([this] { Close(); });
    close->gameObject()->SetActive(false);
  }
  if (Button* skip = skipButton()) {
    skip->onClick.AddListener([this] { Skip(); });
    skip->gameObject()->SetActive(kind == LocalMaxSdk::Kind::Rewarded);
  }
  if (Button* install = Part<Button>(gameObject(), "Card/Btn_Play")) {
    install->onClick.AddListener([this] {
      if (LocalMaxSdk* sdk = LocalMaxSdk::Local()) sdk->OnOverlayClicked(kind_, unit_);
    });
  }
  // Comes after the buttons are set, because an ad of length 0 is closable at once and this call
  // must be the one that shows the close button.
  Refresh();
}

void HouseAdOverlay::Update() {
  if (done_) return;
  // Game time is stopped while the ad shows; the ad runs on real time.
  elapsed_ += Time::unscaledDeltaTime();
  Refresh();
  // Before the ad has run its length, only Escape on a rewarded ad has an effect; the other keys
  // do nothing.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape) || Input::GetControllerButtonDown(ControllerButton::A) || Input::GetControllerButtonDown(ControllerButton::B)) {
    if (canClose())
      Close();
    else if (kind_ == LocalMaxSdk::Kind::Rewarded && Input::GetKeyDown(KeyCode::Escape))
      Skip();
  }
}

void HouseAdOverlay::Refresh() {
  bool closable = canClose();
  // Rounds up, so 5 s with 1.2 s elapsed shows 4. While the ad is not closable the result is at
  // least 1, so 0 means closable.
  int left = closable ? 0 : static_cast<int>(std::ceil(length_ - elapsed_));
  if (Image* bar = Part<Image>(gameObject(), "Img_Progress/Fill"))
    bar->fillAmount = length_ > 0 ? std::min(1.0f, elapsed_ / length_) : 1.0f;
  // The bar above moves every frame, but the text and buttons change only with the whole second.
  // Reaching 0 is such a change, so the button switch below is not missed.
  if (left == shownSecond_) return;
  shownSecond_ = left;
  if (Text* countdown = Part<Text>(gameObject(), "Txt_Countdown")) {
    if (kind_ == LocalMaxSdk::Kind::Rewarded)
      countdown->text = closable ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
    else
      countdown->text = closable ? "" : "You can close this ad in " + std::to_string(left) + " s";
  }
  if (closable) {
    if (Button* close = closeButton()) close->gameObject()->SetActive(true);
    if (Button* skip = skipButton()) skip->gameObject()->SetActive(false);
  }
}

void HouseAdOverlay::Close() {
  if (canClose()) Finish(true);
}

void HouseAdOverlay::Skip() {
  if (kind_ == LocalMaxSdk::Kind::Rewarded && !canClose()) Finish(false);
}

void HouseAdOverlay::Finish(bool watched) {
  // A button press and a key may both end the ad; the flag lets only the first one report.
  if (done_) return;
  done_ = true;
  // Reports before destroying, since unit_ belongs to this component and is needed for the call.
  if (LocalMaxSdk* sdk = LocalMaxSdk::Local()) sdk->OnOverlayClosed(kind_, unit_, watched);
  Destroy(gameObject());
}

}  // namespace Engine
