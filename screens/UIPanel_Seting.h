#pragma once
#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace GameCode {

// The settings over the main menu: the music and sound-effect volumes, moved through
// the audio manager (which keeps them between runs), whether the ghost of the best run
// drives beside the car (kept in the key-value store), and a close button.
class UIPanel_Seting : public GameCore::UIBasePanel {
 public:
  void Awake() override;
  void Start() override;
  void Open() override;

  Engine::Button* But_Colse() const { return _butColse.get(); }
  Engine::Slider* Slider_Sound() const { return _sliderSound.get(); }
  Engine::Slider* Slider_Music() const { return _sliderMusic.get(); }
  Engine::Button* Btn_Ghost() const { return _btnGhost.get(); }
  Engine::Text* Txt_Ghost() const { return _txtGhost.get(); }

 private:
  void OnClickClose();
  void OnSoundChanged(float value);
  void OnMusicChanged(float value);
  void WritePercent(Engine::Text* text, const Engine::Slider* slider);
  void OnClickGhost();
  void ShowGhostSetting();

  Engine::Ref<Engine::Button> _butColse;
  Engine::Ref<Engine::Slider> _sliderSound, _sliderMusic;
  Engine::Ref<Engine::Text> _txtSound, _txtMusic;
  Engine::Ref<Engine::Button> _btnGhost;
  Engine::Ref<Engine::Image> _imgGhost;
  Engine::Ref<Engine::Text> _txtGhost;
};

}  // namespace GameCode
