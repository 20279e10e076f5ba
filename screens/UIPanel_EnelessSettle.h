/*
 * Declares a result panel whose Open fixes the run's figures in fields, so that the animated
 * Sequence and the immediate Show work from the same numbers and can stand in for each other.
 */
#pragma once
#include "screens/UIPanel_GameResult.h"

namespace GameCode {

// The endless-run result screen: distance, gold, mascots, the ranking, double gold, back.
class UIPanel_EnelessSettle : public UIPanel_GameResult {
 public:
  void SetTimer(int time) { gameSucceedTime = static_cast<float>(time); }

  void Show() override;
  void ShowBack();

  void OnClick_Btn_Return();
  void ViewAD();

  Engine::Text* GoldText() const { return Text_GoldNum.get(); }
  Engine::Text* TimeText() const { return Text_Time.get(); }
  // The map's best distance, this run counted.
  Engine::Text* BestText() const { return Text_Best.get(); }
  int Distance() const { return _distance; }

  void Open() override;
  void Close() override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Engine::Routine Sequence(int cur, int max);
  void RankingStep();

  Engine::Ref<Engine::Button> Btn_Return;
  Engine::Ref<Engine::GameObject> _goldRoot;
  Engine::Ref<Engine::Text> Text_Time;
  Engine::Ref<Engine::Text> Text_Best;
  Engine::Ref<Engine::Text> Text_GoldNum;
  Engine::Ref<Engine::Button> Btn_DoubleGold;
  Engine::Ref<Engine::GameObject> _rankRoot;
  int _distance = 0;
  // Open takes the smaller of the gathered count and _max, so this does not exceed _max: 7
  // gathered on a map of 5 gives 5.
  int _collected = 0;
  int _max = 0;
  bool _rankingDone = false;
};

}  // namespace GameCode
