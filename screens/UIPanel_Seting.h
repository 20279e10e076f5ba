#pragma once
#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class Slider;
class Text;
}  // namespace Engine

namespace GameCode {

// The settings over the main menu: the music and sound-effect volumes, moved through
// the audio manager (which keeps them between runs), and a close button.
class UIPanel_Seting : public GameCore::UIBasePanel {
 public:
  void Awake() override;
  void Start() override;
  void Open() override;

  Engine::Button* But_Colse() const { return _butColse.get(); }
  Engine::Slider* Slider_Sound() const { return _sliderSound.get(); }
  Engine::Slider* Slider_Music() const { return _sliderMusic.get(); }

 private:
  void OnClickClose();
  void OnSoundChanged(float value);
  void OnMusicChanged(float value);
  void WritePercent(Engine::Text* text, const Engine::Slider* slider);

  Engine::Ref<Engine::Button> _butColse;
  Engine::Ref<Engine::Slider> _sliderSound, _sliderMusic;
  Engine::Ref<Engine::Text> _txtSound, _txtMusic;
};

}  // namespace GameCode
