#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/MonoBaseSington.h"
#include "rewards/RewardClock.h"
#include "rewards/TreasureBoxLevel.h"

namespace GameCode {

// The reward timers of the menu: online boxes for play time counted per day, rewards
// that can be taken inside hours of the day, and a queue of three level chests whose
// front chest opens after a real-time countdown. It keeps its state in the key-value
// store and updates its timers every frame; it pays nothing itself (the chest screen
// does).
class GameRewardManager : public GameCore::MonoBaseSington<GameRewardManager> {
 public:
  static constexpr int kSlots = 3;
  // What a rewarded ad takes off the front chest's countdown: two hours in ticks.
  static constexpr std::int64_t kAdReduceTicks = 72'000'000'000;

  // Keys of the key-value store.
  static constexpr const char* kToDay = "ToDay";
  static constexpr const char* kToDayDate = "ToDayDate";
  static constexpr const char* kOnLineTime = "OnLineTime";
  static constexpr const char* kOnlineCurrentLevel = "OnlineCurrentLevel";
  static constexpr const char* kTimingReceiveLevel = "TimingReceiveLevel";
  static constexpr const char* kTreasureBox = "TreasureBox";
  static constexpr const char* kIsOpenTreasureBox = "IsOpenTreasureBox";
  static constexpr const char* kOpenTreasureBoxTime = "OpenTreasureBoxTime";
  static constexpr const char* kIsGetNewOnlineBox = "IsGetNewOnlineBox";
  static constexpr const char* kIsGetNewTreasureBox = "IsGetNewTreasureBox";

  // Online boxes.
  bool OnlineCurrentLevelIsComplete = false;
  int OnlineCurrentLevelCountdown = 0;
  int ToDayOnlineTime = 0;
  int OnlineCurrentLevle = 0;
  // Level chests.
  bool IsStartTreasureBoxCountDown = false;
  bool IsCountDownComplete = false;
  int OpenTreasureBoxCountDown = 0;
  // Timed rewards.
  bool IsCanGetTimeQuantumReward = false;
  int TimingReceiveLevel = 0;

  const std::array<TreasureBoxLevel, kSlots>& TreasureBoxs() const { return _treasureBoxs; }
  const std::array<bool, kSlots>& IsGetNewTreasureBoxs() const { return _isGetNewTreasureBoxs; }
  void ClearNewTreasureBox(int slot);
  std::int64_t OpenTreasureBoxTimeTicks() const { return _openTreasureBoxTimeTicks; }
  // The day of the month of the start, and the whole date, yyyyMMdd.
  int ToDay() const { return _toDay; }
  int ToDayDate() const { return _toDayDate; }

  void OpenOnlineBox();
  // A newly cleared level earns a chest, when a slot is free.
  void GetTreasureBox();
  void StartTreasureBoxCountDown();
  TreasureBoxLevel OpenTreasureBox();
  // Moves the queue on past the front chest whatever its countdown (a payout that
  // marks it taken).
  TreasureBoxLevel TakeFrontChest();
  void ViewADReduceCountdown();
  void OpenTimingReceive();

  void Awake() override;
  void Update() override;

 protected:
  void InitLogic() override;

 private:
  void StartDay(const LocalTime& now);
  void ReadTreasureBoxes();
  void SaveTreasureBoxes();
  void CheckFrontChest(std::int64_t nowTicks);
  void CountOnlineTime(float unscaledDelta);
  void CheckTimedReward(int hour);
  void DebugKeys();

  int _toDay = 1;
  int _toDayDate = 0;
  float _toDayOnlineTimer = 0;
  std::array<TreasureBoxLevel, kSlots> _treasureBoxs{TreasureBoxLevel::None, TreasureBoxLevel::None,
                                                     TreasureBoxLevel::None};
  std::int64_t _openTreasureBoxTimeTicks = 0;
  std::array<bool, kSlots> _isGetNewTreasureBoxs{};
  // The clock is read once a frame; the date only once a counted second.
  LocalTime _now;
};

}  // namespace GameCode
