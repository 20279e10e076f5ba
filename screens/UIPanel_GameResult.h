#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UIBasePanel.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace Engine

namespace GameCode {

struct LevelInfo;
class UIPanel_GameResultIcon;
class EffectController;

// What the three result screens share: the six ranking rows, the counters, one icon per
// mascot of the level lit in turn while 200 gold each is counted, and the skip on a tap.
class UIPanel_GameResult : public GameCore::UIBasePanel {
 public:
  static constexpr int kGoldPerMascot = 200;
  static constexpr int kRankRows = 6;

  // The end state of the animation, used when the player skips.
  virtual void Show() = 0;
  bool IsAnimationProgress() const { return isAnimationProgress; }

  // Counting routine: `text` shows the whole numbers from init to target over `time` s.
  Engine::Routine UpdateText(Engine::Ref<Engine::Text> text, int initNumber, int targetNumber, float time);
  // Icon routine: `max` icons, the first `cur` counted in turn.
  Engine::Routine UpdateMascot(int curMascotCount, int maxMascotCount);
  UIPanel_GameResultIcon* RquestMascot();
  void RecycleMascot(UIPanel_GameResultIcon* icon);
  const std::vector<Engine::Ref<UIPanel_GameResultIcon>>& ActiveMascots() const { return _activateMascotList; }

  // A row's value text ("42S") and its flag.
  Engine::Text* RankTime(int row) const;
  Engine::Image* RankFlag(int row) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  static constexpr const char* kNoAd = "No video available right now, try again later";

  // The component on the child at `path` below `root`, or null.
  template <class T>
  static Engine::Ref<T> Find(Engine::GameObject& root, const char* path) {
    Engine::GameObject* child = root.FindChild(path);
    return child ? Engine::Ref<T>(child->GetComponent<T>()) : Engine::Ref<T>();
  }
  static void SetShown(Engine::Component* c, bool shown);
  static void SetShown(Engine::GameObject* o, bool shown);
  // The level being played (a numbered level, or the endless id in endless mode).
  static int CurrentLevel();
  static const LevelInfo* LevelRecord(int level);
  // A pulsing button asks to be pressed.
  static void Pulse(Engine::Button* button);
  // "x2 Gold", pulsing, only when the run earned gold: doubling nothing is no offer. A
  // hidden button leaves the row (its layout centres the rest) and its keys with it.
  static void OfferDoubleGold(Engine::Button* button, int gold, bool pulse);

  struct RankEntry {
    float value = 0;
    int flag = 0;
  };

  // The text of a figure (gold, time) as a whole number, or 0.
  static int ReadNumber(const Engine::Text* text);
  static std::string ValueText(float value, const char* suffix);
  // The player's flag is the last of the ranking flags.
  static int PlayerFlagIndex();
  void SetRow(int row, float value, int flag, const char* suffix);
  void SetRowColour(int row, bool self);
  void WriteRows(const std::vector<RankEntry>& list, int selfIndex, const char* suffix, bool colours);
  void PlaceRankEffect(int row);
  // Sorted by value (ascending, or descending when higher is better); the player's row
  // is the entry with value `value` and the player's flag, else the first equal value.
  static int SortAndFindSelf(std::vector<RankEntry>& list, float value, bool higherIsBetter);
  void RecycleAllMascots();
  void ShowCollectedMascots(int collected, int max);
  // Starts the sequence and the skip watcher.
  void BeginSequence(Engine::Routine sequence);
  // Starts a routine that stops with the sequence on a skip.
  void StartPart(Engine::Routine routine) { _routines.push_back(StartCoroutine(std::move(routine))); }
  void StopSequence();
  virtual void OnButtonsWired() {}
  // The Replay button, shown with the others when the run just finished can be played.
  void ShowReplayButton(bool shown);
  // Opened at the end of a replay: the film is over, and nothing of its run is paid,
  // counted, ranked or reported. True when so (the caller stops there).
  bool EndOfReplay();
  // The full-screen celebration on the Effect layer, and its return.
  void PlayCompleteEffect();
  void RecycleCompleteEffect();

  Engine::Ref<Engine::GameObject> _mascotRoot;
  Engine::Ref<Engine::ScrollRect> _mascotScroll;
  Engine::Ref<Engine::GameObject> _mascotPrefab;
  Engine::Ref<Engine::Transform> _mascotContent;
  Engine::Ref<Engine::Button> Btn_Replay;
  Engine::Ref<Engine::Transform> _goldEffect;
  Engine::Ref<Engine::Transform> _rankEffect;
  Engine::Ref<Engine::Transform> _6;
  std::vector<Engine::Ref<Engine::Text>> _rankTimes;
  std::vector<Engine::Ref<Engine::Image>> _rankFalgs;
  std::vector<Engine::Ref<UIPanel_GameResultIcon>> _activateMascotList;
  std::vector<Engine::Ref<UIPanel_GameResultIcon>> _mascotPool;
  // The text the icon routine counts gold into.
  Engine::Ref<Engine::Text> _goldText;
  bool isAnimationProgress = false;
  float gameSucceedTime = 0;
  std::vector<Engine::Coroutine> _routines;
  bool _watchSkip = false;
  Engine::Ref<EffectController> _effectController;
};

}  // namespace GameCode
