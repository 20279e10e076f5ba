#pragma once
#include <map>
#include <vector>

#include "config/LevelInfo.h"
#include "engine/core/Ref.h"
#include "game/E_LevelMode.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollList;
class ScrollRect;
class Sprite;
class Text;
}  // namespace Engine

namespace GameCore {
class UINavigation;
}

namespace GameCode {

class EndlessLevelItem;

// The chooser between the menu and a level: in level mode a scroll list of the story
// levels with the mascot-collection counter and its chest, in endless mode one card per
// endless map. Picking an unlocked level or map leads on into the garage.
class UPanel_SelectLv : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<Engine::ScrollList> _levelScrollView;
  Engine::Ref<Engine::GameObject> mascot;
  Engine::Ref<Engine::Text> Txt_totalMascotCount;
  Engine::Ref<Engine::Button> Img_Baoxiang;
  Engine::Ref<Engine::Image> Img_BaoxiangMask;
  Engine::Ref<Engine::ScrollRect> _endlessParent;
  Engine::Ref<Engine::Button> Btn_GoMain;
  Engine::Ref<Engine::GameObject> _endlessItemPrefab;
  Engine::Ref<Engine::GameObject> AdventureHint, AdventurGoldHint, TreasureBoxHint;
  Engine::Ref<Engine::Text> Txt_GoldCountHint;

  // Which list shows; callers set it before opening. Kept between openings.
  E_LevelMode LevelMode = E_LevelMode::Default;

  void Awake() override;
  void Open() override;
  void Update() override;
  void Describe(Engine::Fields& fields) override;

  const std::map<int, LevelInfo>& AllLevelData() const;
  Engine::Sprite* LevelBg(int levelId) const;
  int SelectIndex() const { return _selectIndex; }
  const std::vector<Engine::Ref<EndlessLevelItem>>& EndLessLevelList() const { return _endLessLevelList; }
  Engine::Button* Btn_Chapter() const { return _btnChapter.get(); }
  Engine::Button* Btn_Rev() const { return _btnRev.get(); }
  Engine::Button* Btn_Next() const { return _btnNext.get(); }
  Engine::Text* Txt_Chapter() const { return _txtChapter.get(); }

  // Leaves for the garage, which starts the level or endless map once a car is chosen.
  static void EnterGame(int id, bool isEndless);

 private:
  void OnClickChapter();
  void OnClickRev();
  void OnClickNext();
  void OnClickBaoxiang();
  void OnClickGoMain();
  void SelectCell(int index);
  void FillLevelList();
  void RefreshMascot();
  void RefreshChapter();
  void PlayButtonSound();

  Engine::Ref<Engine::Button> _btnChapter, _btnRev, _btnNext;
  Engine::Ref<Engine::Text> _txtChapter;
  Engine::Ref<GameCore::UINavigation> _navigation;
  std::map<int, Engine::Ref<Engine::Sprite>> AllLevleBgDict;
  std::vector<int> _levelIds;
  std::vector<Engine::Ref<EndlessLevelItem>> _endLessLevelList;
  int _selectIndex = 0;
  int _totalMascotCount = 0;
  int _curMascotCount = 0;
};

}  // namespace GameCode
