#pragma once
#include "screens/UIPanel_GameResult.h"
#include "vehicle/E_GameFailType.h"

namespace GameCode {

// The level-failure screen: gold, mascots, the ranking, retry, super start and back.
class UIPanel_GameFail : public UIPanel_GameResult {
 public:
  static constexpr int GameFailCount = 8;
  static constexpr const char* Str_GameFail = "PlayerGameFailCount_Level";

  // The failure kind; the screen shows the same for every kind.
  void SetFailMsg(E_GameFailType type) { _failType = type; }

  void Show() override;

  void OnClickBtn_TryAgain();
  void OnClickBtn_Return();
  void OnClickBtn_SuperStart();

  Engine::Text* GoldText() const { return Text_Gold.get(); }

  void Open() override;
  void Close() override;
  void Awake() override;

 private:
  Engine::Routine Sequence(int cur, int max);
  void RevealBadgeAndButtons(bool animate);

  Engine::Ref<Engine::Button> Btn_Return;
  Engine::Ref<Engine::Button> Btn_TryAgain;
  Engine::Ref<Engine::Button> Btn_SuperStart;
  Engine::Ref<Engine::Text> Text_Gold;
  E_GameFailType _failType = E_GameFailType::GameFail_Hp_Zero;
  int _selfIndex = -1;
  int _collected = 0;
  int _max = 0;
};

}  // namespace GameCode
