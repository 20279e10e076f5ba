#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace GameCode {

// The adventure hub: the level progress with its chapters, the way into the story levels
// and, through the adventure button, the way into the endless maps with their total best
// distance.
class UIPanel_Adventure : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<Engine::Button> Btn_Level, Btn_Adventure;
  Engine::Ref<Engine::Text> Txt_levelprogress, Txt_Distance;
  Engine::Ref<Engine::GameObject> AdventureHint;
  // One chapter badge, copied once per ten levels of the level table.
  Engine::Ref<Engine::GameObject> _chapterTemplate;

  void Awake() override;
  void Open() override;
  void Describe(Engine::Fields& fields) override;

  Engine::Button* Btn_Back() const { return _btnBack.get(); }
  const std::vector<Engine::Ref<Engine::GameObject>>& Chapters() const { return _chapters; }

  static constexpr int kLevelsPerChapter = 10;

 private:
  void OnClickLevel();
  void OnClickAdventure();
  void OnClickBack();
  void BuildChapters();
  void RefreshChapters();
  void PlayButtonSound();

  Engine::Ref<Engine::Button> _btnBack, _btnRev, _btnNext;
  std::vector<Engine::Ref<Engine::GameObject>> _chapters;
};

}  // namespace GameCode
