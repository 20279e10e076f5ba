#pragma once
#include <string>

#include "config/LevelInfo.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollListCell.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

class UPanel_SelectLv;

// One level of the level list: its picture, lock, trophy and best mascot count. The
// list names the level by its message (the id in decimal) and tells the cell where it
// stands, which sizes it: the middle cell is the largest.
class LvChildCell : public Engine::ScrollListCell {
 public:
  // Set in the cell template.
  Engine::Ref<Engine::GameObject> Img_Trophy, Img_TrophyMax, Img_TrophyLock, Img_Lock;
  Engine::Ref<Engine::Image> Img_Center;
  Engine::Ref<Engine::Text> Txt_Mascot, Txt_Level;
  Engine::Ref<Engine::Button> Btn_Cell;

  int levelIndex = 0;
  bool isUnlock = false;
  float currentPosition = 0;

  void Awake() override;
  void OnEnable() override;
  void Describe(Engine::Fields& fields) override;

  // Shows the level whose id `message` holds.
  void SetContent(const std::string& message);
  void SetItem(int, const std::string& text) override { SetContent(text); }
  // The cell's distance from the middle of the list, in cells.
  void SetPosition(float position);

 private:
  void OnClickCell();
  void ApplyPosition();

  Engine::Ref<UPanel_SelectLv> _lvPanel;
  LevelInfo _levelInfo;
};

}  // namespace GameCode
