#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace GameCode {

struct LevelInfo;

// Knows which level is loaded and loads level scenes: each load first queues the unload
// of the scene loaded before it, then the additive load of the new one, which becomes
// the active scene. Scene names come from the level tables.
class LevelManager : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;
  // The settings file of the Adjust event tokens: "LevelComplete", "Level5", "Level10",
  // "Level20".
  static constexpr const char* kAdjustTokensPath = "Config/AdjustTokens";

  // Adjust tokens of the level-complete report and of the level 5, 10 and 20 milestones.
  static constexpr const char* kLevelCompleteToken = "l9c4mt";
  static constexpr const char* kLevel5Token = "m5x2ka";
  static constexpr const char* kLevel10Token = "m1x0kb";
  static constexpr const char* kLevel20Token = "m2x0rc";

  // The loaded level: a numbered level id, or an endless id in endless mode.
  int CurLoadLevel() const { return _curLoadLevel; }
  // The loaded level's table values; 0 when the table has no such level.
  int CurLevelMascotCount() const;
  int CurLevelDeductBloodEverySecond() const;
  // Boss levels drain at the rate of their numbered level.
  int CurBossLevelDeductBloodEverySecond() const;
  // Unlocks the level after the loaded one in the profile; false when nothing changed.
  bool TryUpGradeLevel();

  // Level analytics. The start report is kept for tools (no flow of the game sends it);
  // the result screens send the end report as they open, complete or not.
  void StartLevelTimer(int level);
  void EndLevelTimer(int level, bool complete);
  // Engine time in whole seconds when StartLevelTimer last ran.
  int CurLevelTime() const { return _curLevelTime; }

  // The highest unlocked level.
  void LoadCurLevel();
  void LoadCurLevel(Callback callback);
  // The level after the current one.
  void LoadNextLevel();
  void LoadNextLevel(Callback callback);
  // A level id the level table does not hold throws std::out_of_range, after the
  // unload of the previous scene has been queued; nothing is loaded then.
  void LoadLevelByIndex(int level);
  void LoadLevelByIndex(int level, Callback callback);
  void LoadBossLevelByIndex(int level, Callback callback);
  // An endless id the table does not hold loads nothing; the callback never runs.
  void LoadEndLessLevelByID(int ID, Callback callback);

 private:
  void UnloadCurrentScene();
  void LoadLevelScene(const std::string& sceneName, Callback callback);
  static const LevelInfo& FindLevel(int level);
  // The unlocked level, or the profile's next level after `level`; false without a profile.
  static bool UnlockedLevel(int& level);
  static bool NextLevel(int after, int& level);

  // The Adjust token called `name` in the token settings; empty (with a warning) when
  // the settings lack it.
  static std::string AdjustToken(const std::string& name);

  int _curLoadLevel = 0;
  int _curLevelTime = 0;
};

}  // namespace GameCode
