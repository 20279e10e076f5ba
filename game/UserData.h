#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/TimingsItem.h"

namespace GameCode {

// The player's profile as stored in "user.dat"; the field order is the file's key order.
struct UserData {
  int GoldCount = 0;
  int DiamondCount = 0;
  // Highest unlocked normal level, 0-based.
  int UnLockLevel = 0;
  int CurSelectPlayerCarID = 0;
  // Seconds of app time today. A double: a float stops growing by a frame's 1/60 s long
  // before a day is over. Files written with a float read the same.
  double OnlineTime = 0;
  // Day of the month at the last day check.
  int Day = 1;
  int CurOpenTimingsRewardIdex = 0;
  // Per online-reward and timed-reward entry: opened today.
  std::vector<bool> OnlineOpend;
  std::vector<bool> TimerOpend;
  std::string LevelBaoxingData;
  std::string LevelBaoxing1;
  // Unused records; absent ones are written as zeros.
  std::optional<TimingsItem> Box_Lv01;
  std::optional<TimingsItem> Box_Lv02;
  std::optional<TimingsItem> Box_Lv03;
  bool IsShowMainGuid = true;
  bool IsShowHpGuid = true;
  bool IsShowMascotGuid = true;
  bool IsShowAcceleratorGuid = true;
  bool IsShowBrakeGuid = true;
  bool IsShowUpGradeGuid = true;
  bool IsShowFlipForwardGuid = true;
  bool IsShowFlipBackGuid = true;
  int UnlockEndlessLevelID = 0;
  // The main menu's walk-through is still to be shown. A file from before this key
  // takes it from IsShowMainGuid: a player past the first run has seen the menu.
  bool IsShowMainMenuGuid = true;

  // One line of compact JSON with the keys in field order, and a line break.
  std::string ToJson() const;

  // The record of a save file's text. Missing keys keep the defaults and unknown keys are
  // ignored; anything else that does not fit (not JSON, not an object, a value of the
  // wrong type) gives nothing, with the reason in *why. A number beyond its field's type
  // is saturated, with a line in *adjusted.
  static std::optional<UserData> FromJson(std::string_view text, std::string* why = nullptr,
                                          std::vector<std::string>* adjusted = nullptr);
};

}  // namespace GameCode
