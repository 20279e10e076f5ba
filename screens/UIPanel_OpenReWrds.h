#pragma once
#include "audio/AudioClipType.h"
#include "config/LevelBaoXiangInfo.h"
#include "engine/core/Ref.h"
#include "rewards/RewardMark.h"
#include "rewards/TreasureBoxLevel.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace GameCode {

class OpenReWrdsChest;

// The reward screen of every chest: the chest flies from its button to the middle and
// opens, the gold jumps out, and the player takes it or doubles it with a rewarded ad.
// The chest counts as taken (the caller's mark) only when it is paid.
class UIPanel_OpenReWrds : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<OpenReWrdsChest> _treasureBox;
  Engine::Ref<Engine::RectTransform> _markImage;
  Engine::Ref<Engine::Transform> RewardPositionParent;
  float _aniMoveTime = 0.7f;
  float _jumpPower = 50;
  float _jumpTime = 0.8f;
  int _curve = 8;  // an Engine::Ease

  // Chooses the reward; `mark` is what paying it marks as taken.
  UIPanel_OpenReWrds* SetData(E_BaoxiangType type, int dataIndex, RewardMark mark = RewardMark::None);
  UIPanel_OpenReWrds* SetData(const LevelBaoXiangInfo& data, RewardMark mark = RewardMark::GatherMascot);
  // Starts the opening from the button that was pressed.
  void Show(Engine::Image* originImg);

  void OnClickBtn_Back();
  void OnClickBtn_Double();

  void Awake() override;
  void Update() override;
  void Open() override;
  void Close() override;
  void Describe(Engine::Fields& fields) override;

  E_BaoxiangType Type() const { return _type; }
  int Level() const { return _level; }
  int AddGold() const { return _addGold; }
  int AddDiamond() const { return _addDiamond; }
  // The chest's skin: "1" to "3" for the three looks.
  std::string Skin() const;
  Engine::Button* Btn_Back() const { return _btnBack.get(); }
  Engine::Button* Btn_Double() const { return _btnDouble.get(); }
  Engine::GameObject* Img_Gold() const { return _imgGold.get(); }
  OpenReWrdsChest* Chest() const { return _treasureBox.get(); }
  // Whether this showing has paid out.
  bool Paid() const { return _paid; }

 private:
  void WriteAmounts();
  void ShowReward();
  void PayOut(int times);
  void PlaySound(AudioClipType clip);

  E_BaoxiangType _type = E_BaoxiangType::Baoxiang_None;
  int _level = 0;
  int _addGold = 0;
  int _addDiamond = 0;
  RewardMark _mark = RewardMark::None;
  // Each Show may pay once, by whichever button comes first.
  int _showSerial = 0;
  bool _paid = false;
  bool _adPending = false;

  Engine::Ref<Engine::Transform> _imgOpen;
  Engine::Ref<Engine::Text> _goldNum, _diamondNum;
  Engine::Ref<Engine::Button> _btnBack, _btnDouble;
  Engine::Ref<Engine::GameObject> _imgGold, _imgDiamond, _test;
};

}  // namespace GameCode
