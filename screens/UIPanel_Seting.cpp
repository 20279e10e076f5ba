/*
 * Ties two volume sliders and a ghost switch to the state kept by the audio manager and GhostCar.
 * Awake finds the controls and gives the sliders their ranges, Start connects the handlers, and
 * Open reads the current values back in, so the panel keeps no copy of a setting. A change goes to
 * its owner first and is then written out as text.
 */
#include "screens/UIPanel_Seting.h"

#include <cmath>
#include <string>

#include "audio/GameAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "ui/GameUIManager.h"
#include "ui/UIPanelRegistry.h"
#include "vehicle/GhostCar.h"

namespace GameCode {

REGISTER_UI_PANEL(UIPanel_Seting, "GameCode.UIPanel_Seting", GameCore::UILayer::Middle);

void UIPanel_Seting::Awake() {
  _butColse = Child<Engine::Button>("Bg/Btn_Close");
  _sliderSound = Child<Engine::Slider>("Bg/Sound/Slider");
  _sliderMusic = Child<Engine::Slider>("Bg/Music/Slider");
  _txtSound = Child<Engine::Text>("Bg/Sound/Txt_Value");
  _txtMusic = Child<Engine::Text>("Bg/Music/Txt_Value");
  _btnGhost = Child<Engine::Button>("Bg/Ghost/Btn_Toggle");
  // The image sits on the same object as the button, so ShowGhostSetting recolours the switch
  // itself.
  _imgGhost = Child<Engine::Image>("Bg/Ghost/Btn_Toggle");
  _txtGhost = Child<Engine::Text>("Bg/Ghost/Btn_Toggle/Txt");
  // The sliders run over the audio manager's own ranges.
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) {
    if (_sliderMusic) {
      auto [min, max] = audio->GetBGMMinAndMaxVolume();
      _sliderMusic->SetMinValue(min);
      _sliderMusic->SetMaxValue(max);
    }
    if (_sliderSound) {
      auto [min, max] = audio->GetSourceMinAndMaxVolume();
      _sliderSound->SetMinValue(min);
      _sliderSound->SetMaxValue(max);
    }
  }
}

void UIPanel_Seting::Start() {
  if (_butColse) _butColse->onClick.AddListener([this] { OnClickClose(); });
  if (_sliderSound) _sliderSound->onValueChanged.AddListener([this](float v) { OnSoundChanged(v); });
  if (_sliderMusic) _sliderMusic->onValueChanged.AddListener([this](float v) { OnMusicChanged(v); });
  if (_btnGhost) _btnGhost->onClick.AddListener([this] { OnClickGhost(); });
}

void UIPanel_Seting::Open() {
  UIBasePanel::Open();
  // Comes before the audio check, so the ghost switch is right even when there is no audio
  // manager.
  ShowGhostSetting();
  GameAudioManager* audio = GameCore::Game::AudioManager();
  if (!audio) return;
  if (_sliderMusic) _sliderMusic->SetValue(audio->GetCurBGMVolume());
  if (_sliderSound) _sliderSound->SetValue(audio->GetCurSourceVolume());
  // Written directly as well as from the change handlers, so the text is right even if setting the
  // value raises no change event.
  WritePercent(_txtMusic.get(), _sliderMusic.get());
  WritePercent(_txtSound.get(), _sliderSound.get());
}

void UIPanel_Seting::OnClickClose() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  if (GameCore::GameUIManager* ui = GameCore::Game::UIManager()) ui->ClosePanel<UIPanel_Seting>();
}

void UIPanel_Seting::OnSoundChanged(float value) {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->UpdateSourceVolume(value);
  WritePercent(_txtSound.get(), _sliderSound.get());
}

void UIPanel_Seting::OnMusicChanged(float value) {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->UpdateBgmVolume(value);
  WritePercent(_txtMusic.get(), _sliderMusic.get());
}

// The slider's place as a share a player reads; the lower end is silence.
void UIPanel_Seting::WritePercent(Engine::Text* text, const Engine::Slider* slider) {
  if (!text || !slider) return;
  // Uses the place within the range, not the raw volume: on a range of 0 to 0.5, a volume of 0.2
  // is 0.4 of the way and reads "40%". Rounding comes before the test for zero, so a place of
  // 0.004 already reads "Off".
  const int percent = static_cast<int>(std::lround(slider->normalizedValue() * 100));
  text->text = percent == 0 ? std::string("Off") : std::to_string(percent) + "%";
}

void UIPanel_Seting::OnClickGhost() {
  if (GameAudioManager* audio = GameCore::Game::AudioManager()) audio->PlaySource(AudioClipType::Button);
  // Flips the setting, then redraws from GhostCar, so label and colour follow what it holds.
  GhostCar::SetSettingOn(!GhostCar::SettingOn());
  ShowGhostSetting();
}

void UIPanel_Seting::ShowGhostSetting() {
  const bool on = GhostCar::SettingOn();
  if (Engine::Text* text = _txtGhost.get()) text->text = on ? "ON" : "OFF";
  // Green when on, slate when off, as a switch reads.
  if (Engine::Image* image = _imgGhost.get())
    image->color = on ? Engine::Color{0.13f, 0.77f, 0.37f, 1} : Engine::Color{0.39f, 0.45f, 0.55f, 1};
}

}  // namespace GameCode
