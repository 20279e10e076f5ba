#pragma once
#include "screens/UIPanel_GameResult.h"

namespace GameCode {

// The level-success screen: time, gold, mascots, the ranking, double gold, next and back.
class UIPanel_GameSucceeded : public UIPanel_GameResult {
 public:
  // The run's time in whole seconds; set right after the open request.
  void SetTimer(int time) { gameSucceedTime = static_cast<float>(time); }
  float GameSucceedTime() const { return gameSucceedTime; }
  // Whether the screen has opened (its sequence started) since it was made.
  bool IsOpenedOnce() const { return _openedOnce; }

  void Show() override;
  void ShowBack();

  void OnClick_Btn_Return();
  void OnClick_Btn_Next();
  void ViewAD();

  Engine::Text* GoldText() const { return Text_GoldNum.get(); }
  Engine::Text* TimeText() const { return Text_Time.get(); }

  void Open() override;
  void Close() override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Engine::Routine Sequence(int cur, int max);
  // Enters a better time into the ranking and stores it; once per opening.
  void RankingStep();
  void ReadRankingRows();
  bool HasNextLevel() const;

  Engine::Ref<Engine::Button> Btn_Return;
  Engine::Ref<Engine::Button> Btn_Next;
  Engine::Ref<Engine::GameObject> _goldRoot;
  Engine::Ref<Engine::Text> Text_Time;
  Engine::Ref<Engine::Text> Text_GoldNum;
  Engine::Ref<Engine::Button> Btn_DoubleGold;
  Engine::Ref<Engine::GameObject> _rankRoot;
  Engine::Ref<Engine::Text> Text_Unlock;
  int _collected = 0;
  int _max = 0;
  bool _rankingDone = false;
  bool _openedOnce = false;
};

}  // namespace GameCode
