#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "screens/UpgradeType.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace GameCode {

class UIPanel_SelectCar;

// The upgrade sheet over the garage, for one part of the car in use at a time: the part's
// level, its stats now and after the upgrade (as numbers and bars) and the price; buying
// spends the gold, and when the gold is short a rewarded video pays the whole price.
class SelectCarUpgradePanel : public Engine::Behaviour {
 public:
  // Set in the template.
  Engine::Ref<UIPanel_SelectCar> _selectCarPanel;
  Engine::Ref<Engine::Button> Btn_Close, Btn_Buy, Btn_ViewAD;
  Engine::Ref<Engine::Image> img_Item;
  Engine::Ref<Engine::Text> Txt_Gold;
  // The part groups ("Engine", "Body", "Hang", "Turbine" in the template), each with an Img_Item.
  Engine::Ref<Engine::GameObject> EngineGroup, BodyGroup, HangGroup, TurbineGroup;
  Engine::Ref<Engine::Text> Txt_Engine_MotorSpeed_Cur, Txt_Engine_MotorSpeed_Addition;
  Engine::Ref<Engine::Text> Txt_Engine_MotorForce_Cur, Txt_Engine_MotorForce_Addition;
  Engine::Ref<Engine::Text> Txt_Engine_FrameAcceleration_Cur, Txt_Engine_FrameAcceleration_Addition;
  Engine::Ref<Engine::Text> Txt_Body_TurnAngle_Cur, Txt_Body_TurnAngle_Addition;
  Engine::Ref<Engine::Text> Txt_Hang_HP_Cur, Txt_Hang_HP_Addition;
  Engine::Ref<Engine::Text> Txt_Hang_FloatAir_Cur, Txt_Hang_FloatAir_Addition;
  Engine::Ref<Engine::Text> Txt_Turbine_Friction_Cur, Txt_Turbine_Friction_Addition;
  Engine::Ref<Engine::GameObject> upgradeEffect;
  // The sheet's heading and the level line ("Level 3 > 4").
  Engine::Ref<Engine::Text> Txt_Title, Txt_Lv;

  float scaleDurtiaton = 0.5f;
  float scale = 1.1f;

  void Awake() override;
  void Describe(Engine::Fields& fields) override;

  // Hides the four part groups and the sheet.
  void Init();
  void Open(UpgradeType type);
  void OnClick_Buy();
  void OnClick_Close();
  void OnClick_ViewAD();

  UpgradeType CurOpenType() const { return curOpenType; }
  int CurSelectCarID() const { return _curSelectCarID; }
  bool IsCanClickBuy() const { return isCanClickBuy; }
  bool IsOpen() const;

 private:
  Engine::GameObject* Group(UpgradeType type) const;
  void Refresh(UpgradeType type);
  // The buy state for a part that has a next level at `price`.
  void ShowBuyState(bool hasNext, int price);
  void Upgrade(UpgradeType type);
  void BumpItem(UpgradeType type);

  int _curSelectCarID = 0;
  UpgradeType curOpenType = UpgradeType::Engine;
  bool isCanClickBuy = true;
  // Counts bumps, so a sheet reopened mid-bump is not unlocked by the older one.
  int _bumpSerial = 0;
};

}  // namespace GameCode
