/*
 * Runs three reward timers from the clock reading Update takes each frame and saves their progress
 * in PlayerPrefs, so that it survives a restart. InitLogic loads the day's counters and then the
 * chest queue; after that Update refreshes the front chest, the online box and the timed window,
 * and sets public flags for others to read. The Open and Take methods consume a reward by clearing
 * its flag, moving on to the next one and saving at once. The chest countdown is stored as a start
 * time, not as time left, so it goes on while the game is closed.
 */
#include "rewards/GameRewardManager.h"

#include <charconv>
#include <string_view>

#include "config/GameDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Message.h"
#include "framework/TimeTool.h"

namespace GameCode {

REGISTER_COMPONENT(GameRewardManager, "GameCode.GameRewardManager");

namespace {

using Engine::PlayerPrefs;

const GameDataManager& Tables() { return *GameDataManager::GetInstance(); }

// Succeeds only if the whole text, apart from spaces at the ends, is one number: from_chars skips
// no blanks and stops at the first foreign character, so "12x" returns false. By then `out` may
// already hold 12, so callers must not use it after a failure.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void GameRewardManager::Awake() { MonoBaseSington::Awake(); }

void GameRewardManager::ClearNewTreasureBox(int slot) {
  if (slot >= 0 && slot < kSlots) _isGetNewTreasureBoxs[static_cast<size_t>(slot)] = false;
}

void GameRewardManager::InitLogic() {
  Engine::DontDestroyOnLoad(gameObject());
  // Has to be set before ReadTreasureBoxes, which uses its ticks when a countdown must start
  // again.
  _now = RewardClock::Now();
  StartDay(_now);
  ReadTreasureBoxes();
}

// The counters of the online boxes and the timed rewards belong to one calendar date.
// The whole date decides (a start on the same day of a later month is a new day);
// "ToDay" keeps the day of the month for saves of older versions, which decide by it
// until they have a date.
void GameRewardManager::StartDay(const LocalTime& now) {
  _toDay = now.day;
  _toDayDate = now.DateKey();
  const bool newDay = PlayerPrefs::HasKey(kToDayDate) ? PlayerPrefs::GetInt(kToDayDate, 0) != _toDayDate
                                                      : PlayerPrefs::GetInt(kToDay, 1) != _toDay;
  // The flag is not saved; CountOnlineTime sets it again on its next pass if the box is still due.
  OnlineCurrentLevelIsComplete = false;
  _toDayOnlineTimer = 0;
  if (newDay) {
    PlayerPrefs::SetInt(kOnlineCurrentLevel, 0);
    PlayerPrefs::SetInt(kOnLineTime, 0);
    PlayerPrefs::SetInt(kTimingReceiveLevel, 0);
    ToDayOnlineTime = 0;
    OnlineCurrentLevle = 0;
    TimingReceiveLevel = 0;
  } else {
    ToDayOnlineTime = PlayerPrefs::GetInt(kOnLineTime, 0);
    OnlineCurrentLevle = PlayerPrefs::GetInt(kOnlineCurrentLevel, 0);
  }
  // The timed reward starts at the window that holds or follows this hour, never below
  // what was taken today.
  const auto& timings = Tables().TimingsRewardDatas().Timings;
  for (size_t i = 0; i < timings.size(); ++i) {
    if (now.hour < timings[i].EndHour) {
      TimingReceiveLevel = static_cast<int>(i);
      break;
    }
  }
  // With windows 12 to 14 and 18 to 20 and the first one taken, a restart at 13 finds index 0 by
  // the hour, but the stored 1 wins, so the same window is not offered twice.
  const int stored = PlayerPrefs::GetInt(kTimingReceiveLevel, 0);
  if (stored > TimingReceiveLevel) TimingReceiveLevel = stored;
  PlayerPrefs::SetInt(kToDay, _toDay);
  PlayerPrefs::SetInt(kToDayDate, _toDayDate);
}

// The stored queue and start time are only ever written here, but a damaged store must
// not stop the game: anything unreadable falls back to an empty queue or a countdown
// that starts again now, with a line in the log.
void GameRewardManager::ReadTreasureBoxes() {
  const std::string stored = PlayerPrefs::GetString(kTreasureBox, "-1,-1,-1");
  std::array<TreasureBoxLevel, kSlots> slots{TreasureBoxLevel::None, TreasureBoxLevel::None, TreasureBoxLevel::None};
  bool valid = true;
  std::string_view rest = stored;
  for (int i = 0; i < kSlots && valid; ++i) {
    size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    int value = 0;
    // The first two fields need a comma after them and the third does not, so "0,1" is rejected,
    // while text after a third comma is ignored. The range is checked because the value becomes a
    // TreasureBoxLevel and later a row index.
    if (!ParseNumber(part, value) || value < -1 || value > 2 || (comma == std::string_view::npos && i < kSlots - 1)) {
      valid = false;
      break;
    }
    slots[static_cast<size_t>(i)] = static_cast<TreasureBoxLevel>(value);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  if (valid) {
    _treasureBoxs = slots;
  } else {
    GameCore::Message::Warning("GameRewardManager: the stored chest queue \"" + stored +
                               "\" is unreadable; the queue starts empty");
    _treasureBoxs = {TreasureBoxLevel::None, TreasureBoxLevel::None, TreasureBoxLevel::None};
    SaveTreasureBoxes();
  }
  IsStartTreasureBoxCountDown = PlayerPrefs::GetInt(kIsOpenTreasureBox, 0) == 1;
  const std::string time = PlayerPrefs::GetString(kOpenTreasureBoxTime, "0");
  std::int64_t ticks = 0;
  if (ParseNumber(time, ticks)) {
    _openTreasureBoxTimeTicks = ticks;
  } else {
    GameCore::Message::Warning("GameRewardManager: the stored chest countdown start \"" + time +
                               "\" is unreadable; the countdown starts again");
    _openTreasureBoxTimeTicks = IsStartTreasureBoxCountDown ? _now.ticks : 0;
    PlayerPrefs::SetString(kOpenTreasureBoxTime, std::to_string(_openTreasureBoxTimeTicks));
  }
  // Completion is not stored; CheckFrontChest works it out again from the saved start time.
  IsCountDownComplete = false;
}

void GameRewardManager::SaveTreasureBoxes() {
  PlayerPrefs::SetString(kTreasureBox, std::to_string(static_cast<int>(_treasureBoxs[0])) + "," +
                                           std::to_string(static_cast<int>(_treasureBoxs[1])) + "," +
                                           std::to_string(static_cast<int>(_treasureBoxs[2])));
}

void GameRewardManager::Update() {
  if (!isInitial) return;
  _now = RewardClock::Now();
  CheckFrontChest(_now.ticks);
  CountOnlineTime(Engine::Time::unscaledDeltaTime());
  CheckTimedReward(_now.hour);
  if (Engine::Application::isDebugBuild()) DebugKeys();
}

void GameRewardManager::CheckFrontChest(std::int64_t nowTicks) {
  if (!IsStartTreasureBoxCountDown || IsCountDownComplete || _treasureBoxs[0] == TreasureBoxLevel::None) return;
  const auto& rows = Tables().LevelBaoxiangDatas().LevelBaoxiang;
  const auto row = static_cast<size_t>(_treasureBoxs[0]);
  if (row >= rows.size()) return;
  // Either direction counts: a clock set back still runs the countdown forward.
  const std::int64_t elapsed = GameCore::TimeTool::GetSubSeconds(nowTicks, _openTreasureBoxTimeTicks);
  const std::int64_t left = static_cast<std::int64_t>(rows[row].CD) - elapsed;
  // Ends only past the full time: with a CD of 3600, an elapsed 3600 leaves 0 and still waits, and
  // 3601 completes.
  if (left < 0) {
    OpenTreasureBoxCountDown = 0;
    IsCountDownComplete = true;
    PlayerPrefs::SetInt(kIsGetNewTreasureBox, 1);
  } else {
    OpenTreasureBoxCountDown = static_cast<int>(left);
  }
}

void GameRewardManager::CountOnlineTime(float unscaledDelta) {
  _toDayOnlineTimer += unscaledDelta;
  // At most one second is counted per call and the rest stays in the timer: after a 3.5 second
  // frame, 2.5 remain and the next frames count them one at a time.
  if (_toDayOnlineTimer > 1) {
    _toDayOnlineTimer -= 1;
    // A run that goes on past midnight (an app resumed the next morning) starts the
    // new day's counters, as a new start would.
    if (_now.DateKey() != _toDayDate) StartDay(_now);
    // Counted after the date check, so this second goes to the new day instead of being wiped by
    // StartDay.
    ++ToDayOnlineTime;
    PlayerPrefs::SetInt(kOnLineTime, ToDayOnlineTime);
  }
  const auto& rows = Tables().OnlineRewardDatas().OnlineReward;
  if (OnlineCurrentLevelIsComplete || OnlineCurrentLevle < 0 || OnlineCurrentLevle >= static_cast<int>(rows.size()))
    return;
  // Time is compared with the day's running total, not with the time since the last box: at Time
  // 300 and 120 seconds played, 180 remain.
  OnlineCurrentLevelCountdown = rows[static_cast<size_t>(OnlineCurrentLevle)].Time - ToDayOnlineTime;
  if (OnlineCurrentLevelCountdown <= 0) {
    OnlineCurrentLevelIsComplete = true;
    PlayerPrefs::SetInt(kIsGetNewOnlineBox, 1);
  }
}

void GameRewardManager::CheckTimedReward(int hour) {
  const auto& rows = Tables().TimingsRewardDatas().Timings;
  if (TimingReceiveLevel < 0 || TimingReceiveLevel >= static_cast<int>(rows.size())) return;
  const auto& row = rows[static_cast<size_t>(TimingReceiveLevel)];
  // The end hour is excluded: a 12 to 14 window is open at 12 and 13. A window cannot run across
  // midnight, as no hour would pass both tests.
  IsCanGetTimeQuantumReward = row.StartHour <= hour && hour < row.EndHour;
}

// Development builds only: in an ordinary game these would hand out boxes without end.
void GameRewardManager::DebugKeys() {
  if (Engine::Input::GetKeyDown(Engine::KeyCode::C)) ToDayOnlineTime += 600;
  if (Engine::Input::GetKeyDown(Engine::KeyCode::V)) {
    ToDayOnlineTime = 0;
    OnlineCurrentLevle = 0;
  }
}

void GameRewardManager::OpenOnlineBox() {
  OnlineCurrentLevelIsComplete = false;
  ++OnlineCurrentLevle;
  PlayerPrefs::SetInt(kOnlineCurrentLevel, OnlineCurrentLevle);
}

void GameRewardManager::OpenTimingReceive() {
  // Must be cleared here: past the last row CheckTimedReward returns early and would leave it
  // true.
  IsCanGetTimeQuantumReward = false;
  ++TimingReceiveLevel;
  PlayerPrefs::SetInt(kTimingReceiveLevel, TimingReceiveLevel);
}

void GameRewardManager::GetTreasureBox() {
  int free = -1;
  bool hasLv01 = false, hasLv02 = false;
  for (int i = 0; i < kSlots; ++i) {
    const TreasureBoxLevel slot = _treasureBoxs[static_cast<size_t>(i)];
    if (slot == TreasureBoxLevel::None && free < 0) free = i;
    hasLv01 |= slot == TreasureBoxLevel::Lv01;
    hasLv02 |= slot == TreasureBoxLevel::Lv02;
  }
  // A fourth chest while three wait is lost.
  if (free < 0) return;
  // Picks a level that is not waiting yet: an empty queue gets Lv01, {Lv01} gets Lv02, {Lv01,
  // Lv02} gets Lv03, and {Lv02, Lv03} gets Lv01 again.
  const TreasureBoxLevel level =
      !hasLv01 ? TreasureBoxLevel::Lv01 : (hasLv02 ? TreasureBoxLevel::Lv03 : TreasureBoxLevel::Lv02);
  _treasureBoxs[static_cast<size_t>(free)] = level;
  SaveTreasureBoxes();
  _isGetNewTreasureBoxs[static_cast<size_t>(free)] = true;
}

// Only the front chest counts down. A call while it runs or waits finished is ignored, so the
// start time cannot be reset by a second call.
void GameRewardManager::StartTreasureBoxCountDown() {
  if (IsStartTreasureBoxCountDown || IsCountDownComplete || _treasureBoxs[0] == TreasureBoxLevel::None) return;
  IsStartTreasureBoxCountDown = true;
  IsCountDownComplete = false;
  _openTreasureBoxTimeTicks = RewardClock::Now().ticks;
  PlayerPrefs::SetInt(kIsOpenTreasureBox, 1);
  PlayerPrefs::SetString(kOpenTreasureBoxTime, std::to_string(_openTreasureBoxTimeTicks));
}

TreasureBoxLevel GameRewardManager::OpenTreasureBox() {
  if (_treasureBoxs[0] == TreasureBoxLevel::None || !IsCountDownComplete) return TreasureBoxLevel::None;
  return TakeFrontChest();
}

TreasureBoxLevel GameRewardManager::TakeFrontChest() {
  const TreasureBoxLevel opened = _treasureBoxs[0];
  if (opened == TreasureBoxLevel::None) return opened;
  IsStartTreasureBoxCountDown = false;
  IsCountDownComplete = false;
  // The right side is built from the old values before it is assigned. {Lv01, Lv02, None} becomes
  // {Lv02, None, None}, and the new front chest waits for its own StartTreasureBoxCountDown.
  _treasureBoxs = {_treasureBoxs[1], _treasureBoxs[2], TreasureBoxLevel::None};
  SaveTreasureBoxes();
  PlayerPrefs::SetInt(kIsOpenTreasureBox, 0);
  PlayerPrefs::SetString(kOpenTreasureBoxTime, "0");
  _openTreasureBoxTimeTicks = 0;
  return opened;
}

// Shortens the wait by moving the start back: with 10200 seconds left, two hours less leaves 3000
// at the next check.
void GameRewardManager::ViewADReduceCountdown() {
  std::int64_t start = _openTreasureBoxTimeTicks;
  const std::string stored = PlayerPrefs::GetString(kOpenTreasureBoxTime, "0");
  // A failed parse may have overwritten start, so it is set again.
  if (!ParseNumber(stored, start)) start = _openTreasureBoxTimeTicks;
  _openTreasureBoxTimeTicks = start - kAdReduceTicks;
  PlayerPrefs::SetString(kOpenTreasureBoxTime, std::to_string(_openTreasureBoxTimeTicks));
}

}  // namespace GameCode
