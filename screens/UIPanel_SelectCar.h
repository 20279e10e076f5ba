#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "framework/EventData.h"
#include "screens/UpgradeType.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollList;
class Slider;
class Text;
}  // namespace Engine

namespace GameCode {

class SelectCarUpgradePanel;

// The garage: the cars in a scroll list, buying a locked car with gold, choosing the car
// to drive and the four part buttons that open the upgrade sheet. Opened from the menu's
// car buttons it browses and its select button returns to the menu; opened on the way
// into a level (BeginEnterGame) its select button starts that level with the chosen car.
class UIPanel_SelectCar : public GameCore::UIBasePanel {
 public:
  // Set in the template.
  Engine::Ref<SelectCarUpgradePanel> _upgradePanel;
  Engine::Ref<Engine::ScrollList> scrollView;
  Engine::Ref<Engine::GameObject> upgradeEffect;
  Engine::Ref<Engine::Sprite> _maxLevelbg;
  Engine::Ref<Engine::Sprite> _defaultLevelbg;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void Close() override;
  void Describe(Engine::Fields& fields) override;

  void BeginEnterGame(int level, bool isEnterEndless);
  void CancleEnterGame();
  // Refreshes the four part buttons for the car shown.
  void UpdateCarInfo();
  SelectCarUpgradePanel* UpgradePanel() const { return _upgradePanel.get(); }
  // Opens the upgrade sheet on the engine, as the engine button does.
  void OnClickBtn_Engine();
  // While the upgrade sheet is open the garage's own keys rest, so a key does one thing.
  void SetOwnKeysEnabled(bool enabled);

  // State and children, public for the tests that press them as a player would.
  int CurSelectCarID() const { return _curSelectCarID; }
  int MaxImum() const { return _maxImum; }
  bool IsEnterGame() const { return _isEnterGame; }
  bool IsEnterEndless() const { return _isEnterEndless; }
  int Level() const { return _level; }
  Engine::Button* Btn_Back() const { return _btnBack.get(); }
  Engine::Button* Btn_Select() const { return _btnSelect.get(); }
  Engine::Button* Btn_Play() const { return _btnPlay.get(); }
  Engine::Button* Btn_Rev() const { return _btnRev.get(); }
  Engine::Button* Btn_Next() const { return _btnNext.get(); }
  Engine::Button* PartButton(UpgradeType type) const { return _parts[Index(type)].button.get(); }
  Engine::Text* PartLevel(UpgradeType type) const { return _parts[Index(type)].level.get(); }
  Engine::Text* PartPrice(UpgradeType type) const { return _parts[Index(type)].price.get(); }
  Engine::Image* PartGoldImage(UpgradeType type) const { return _parts[Index(type)].goldImage.get(); }
  Engine::Image* PartBg(UpgradeType type) const { return _parts[Index(type)].bg.get(); }
  Engine::Text* GoldNum() const { return _goldNum.get(); }
  Engine::Text* DiamondNum() const { return _diamondNum.get(); }
  Engine::Text* PlayPrice() const { return _playGold.get(); }
  Engine::Text* SelectLabel() const { return _selectLabel.get(); }
  Engine::GameObject* Img_Select() const { return _imgSelect.get(); }

 private:
  struct PartButtonChildren {
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> price, level;
    Engine::Ref<Engine::Image> goldImage, bg;
    Engine::Ref<Engine::GameObject> mask;
  };
  struct StatBar {
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> text;
  };
  static int Index(UpgradeType type) { return static_cast<int>(type); }

  void FindChildren();
  void FillList();
  void BindCell(Engine::GameObject& cell, int index);
  void OnListSelected(int index);
  // What the previous and next buttons do once the id is chosen: the in-use marker, the
  // part buttons, and select or buy.
  void ShowCar(int id);
  void ShowSelectOrBuy();
  // Buy can be pressed exactly when the gold covers the shown car, and says so.
  void RefreshBuyButton();
  void RefreshPart(UpgradeType type);
  void RefreshPriceColours();
  void RefreshStats();
  void WriteBalances();
  void OnGoldChange(GameCore::IBaseEventData* data);
  void OnDiamondChange(GameCore::IBaseEventData* data);
  void OnClickPart(UpgradeType type);
  void OnClickRev();
  void OnClickNext();
  void OnClickSelect();
  void OnClickBack();
  bool IsUnlocked(int id) const;
  int UnlockGold(int id) const;
  // The car id in use (0 without the player manager).
  static int CarInUse();
  static void PlayButtonSound();

  Engine::Ref<Engine::Text> _goldNum, _diamondNum, _playGold, _selectLabel, _playHint;
  PartButtonChildren _parts[4];
  Engine::Ref<Engine::Button> _btnBack, _btnSelect, _btnPlay, _btnRev, _btnNext;
  Engine::Ref<Engine::GameObject> _imgSelect;
  StatBar _stats[5];

  int _curSelectCarID = 0;
  int _maxImum = 3;
  bool _isEnterGame = false;
  bool _isEnterEndless = false;
  int _level = 0;
  bool isTryAgain = false;
  bool _listFilled = false;
  bool _registered = false;
};

}  // namespace GameCode
