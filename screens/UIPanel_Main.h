#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "rewards/TreasureBoxLevel.h"
#include "engine/render/Sprite.h"
#include "framework/EventData.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace GameCode {

class GoldTweenPool;
class UIPanel_OpenReWrds;

// The three level-chest slots of the menu, front slot first.
enum class EWelfareTime { EWelfareTime_LeftOne = 0, EWelfareTime_LeftTwo = 1, EWelfareTime_LeftThree = 2 };

// The home screen: balances, the selected car on the road, the next level, the chests
// of the reward timers and the ways to the other screens. It keeps no timers of its own:
// every frame it mirrors the reward manager.
class UIPanel_Main : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<Engine::Transform> img_Car;
  Engine::Ref<GoldTweenPool> _goldPoolController;
  Engine::Ref<GoldTweenPool> _diamondPoolController;
  std::vector<Engine::Ref<GoldTweenPool>> _LvBoxPoolController;
  // Chest pictures by chest level (0 to 2).
  std::vector<Engine::Ref<Engine::Sprite>> _allTreasureBoxLevelSpriteDict;
  // How fast the land under the car scrolls, in canvas units a second.
  float scrollSpeed = 120;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Open() override;
  void Describe(Engine::Fields& fields) override;

  // Gold flying from `origin` into the gold counter (range style); the camera is unused.
  void PlayGetGoldAni(Engine::Transform* origin, void* camera, int goldCount);
  void PlayGetDiamondAni(Engine::Transform*, void*, int) {}
  // Announces chests that arrived since the menu last looked.
  void CheckIsNewTreasureBox();

  // The level the start button plays: the next level, kept inside the level table.
  static int LevelToStart();

  // Children, public for the tests that press them as a player would.
  Engine::Button* Btn_StartGame() const { return _btnStartGame.get(); }
  Engine::Button* Btn_Flushed() const { return _btnFlushed.get(); }
  Engine::Button* Btn_Car() const { return _btnCar.get(); }
  Engine::Button* Btn_Set() const { return _btnSet.get(); }
  Engine::Button* Btn_Zhangjie() const { return _btnZhangjie.get(); }
  Engine::Button* Btn_Adventure() const { return _btnAdventure.get(); }
  Engine::Button* Btn_Welfare() const { return _btnWelfare.get(); }
  Engine::Button* Btn_Translation() const { return _btnTranslation.get(); }
  Engine::Button* Btn_WelfareTime(int slot) const;
  Engine::Text* GoldNum() const { return _goldNum.get(); }
  Engine::Text* DiamondNum() const { return _diamondNum.get(); }
  Engine::Text* LevelText() const { return _txtLevel.get(); }
  Engine::Text* Text_WelfareTime() const { return _textWelfareTime.get(); }
  Engine::Text* Text_WelfareTime_LeftUp() const { return _textWelfareTimeLeftUp.get(); }
  Engine::Text* Btn_Translation_Time() const { return _btnTranslationTime.get(); }
  Engine::GameObject* Welfare_Hint() const { return _welfareHint.get(); }
  Engine::GameObject* Img_WelfareOpenNow() const;
  Engine::GameObject* Ima_Play_One() const { return _imaPlayOne.get(); }
  Engine::Image* Img_LvBaoxiang(int slot) const;
  Engine::GameObject* obtainLvBox() const { return _obtainLvBox.get(); }

 private:
  void FindChildren();
  void OnGoldChange(GameCore::IBaseEventData* data);
  void OnDiamondChange(GameCore::IBaseEventData* data);
  void WriteBalances();
  void ShowSelectedCar();
  void ScrollBackground(float dt);
  void Toast(const std::string& message);
  void RefreshChestPictures();
  void RefreshFrontChest();
  void RefreshOnlineChest();
  void RefreshTimedChest();
  Engine::Sprite* ChestSprite(TreasureBoxLevel level) const;
  UIPanel_OpenReWrds* OpenChestScreen();
  void OnClickOnlineChest();
  void OnClickTimedChest();
  void OnClickFrontChest();
  void OnClickBackChest(int slot);
  Engine::Routine ObtainLvBoxRoutine();

  void OnClickStartGame();
  void OnClickCar();
  void OnClickAdventure();
  void OnClickSet();
  void OnClickSoundOnly();
  void PlayButtonSound();

  Engine::Ref<Engine::Button> _btnStartGame, _btnFlushed, _btnHome, _btnCar, _btnAdventure, _btnHead, _btnSet,
      _btnZhangjie, _btnWelfare, _btnTranslation;
  Engine::Ref<Engine::Button> _btnWelfareTime[3];
  Engine::Ref<Engine::Text> _goldNum, _diamondNum, _txtLevel, _textWelfareTime, _textWelfareTimeLeftUp,
      _btnTranslationTime;
  Engine::Ref<Engine::Transform> _imgGold;
  Engine::Ref<Engine::GameObject> _welfareHint, _imaPlayOne, _imgWelfareOpenNow, _zhangjieHint, _obtainLvBox,
      _obtainLvBoxBg, _welfareHintUp, _translationHint;
  Engine::Ref<Engine::Image> _imgLvBaoxiang[3], _imgLvBaoxiangShow[3];
  Engine::Ref<Engine::RectTransform> _bg[3];
  int _bgFollows[3] = {2, 0, 1};
  bool _arriving[3] = {false, false, false};
  std::map<int, Engine::Ref<Engine::GameObject>> _imgWheels;
  bool _registered = false;
};

}  // namespace GameCode
