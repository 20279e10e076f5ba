#pragma once
#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/UserData.h"

namespace GameCode {

// The player's profile: balances, unlocked levels, the selected car, tutorial flags and
// the daily reward bookkeeping, kept in "user.dat" in the data folder.
//
// Every change is saved at once, by an atomic replace of the file, so a kill during a
// save leaves the previous file. The online time that Game adds each frame goes through
// SaveOnlineTime, which writes at most once a second; Flush writes what it held back.
// When the folder refuses a save, the change stays in memory: it is said once, and the
// next change (not the next frame) tries again.
class Profile {
 public:
  static constexpr int MaxLevel = 70;
  static constexpr int MaxZhangJieCount = 2;
  static constexpr const char* kSaveName = "user.dat";
  // The online time counts one day.
  static constexpr double kSecondsPerDay = 86400;

  // Loads "user.dat" from the data folder, or starts a new profile. The game data
  // tables must be initialised first: a new profile sizes its reward flags from them.
  // A file that is not a regular file, cannot be read or is damaged is kept aside as
  // "user.dat.corrupt-<unix time>"; values outside their range are clamped, one warning
  // per field. Stale temporary files of killed saves are removed.
  Profile();

  // The day check, then an atomic write of the whole record. Throws std::runtime_error
  // when the file cannot be written; the previous file is then left as it was.
  void SaveData();
  // For the per-frame online time: the day check, and a save when the last write is at
  // least a second old (or the day changed); otherwise the record is only marked unsaved.
  // Never throws; after a refused save it waits for the next change.
  void SaveOnlineTime();
  // Saves now if SaveOnlineTime held anything back (on pause and quit).
  void Flush();
  // Whether the record holds changes that are not in the file yet.
  bool HasUnsavedChanges() const { return _unsaved; }
  // Whether the last save was refused (the record lives in memory until one succeeds).
  bool IsSaveFailing() const { return _saveFailing; }
  // Waits until the record as last saved is in the file (saves go out on a writer thread);
  // false when that write was refused. A note in another store that must outlive a change
  // of the record is removed only after this says true.
  bool WaitUntilWritten();

  // The day check: a new day of the month resets the online time and the daily flags.
  void nextDay();

  // Deletes the save file and every key of the key-value store; the live record stays.
  static void ClearUserData();
  // The data folder joined with "user.dat".
  static std::filesystem::path SavePath();

  UserData& userData() { return data; }
  const UserData& userData() const { return data; }

  int Gold() const { return data.GoldCount; }
  int Diamond() const { return data.DiamondCount; }
  void AddGold(int goldCount);
  // Floored at 0. The change operations save at once; a refused save is reported once
  // and kept in memory (see above), never thrown at the caller.
  void UseGold(int goldCount);
  void AddDiamond(int diamondCount);
  void UseDiamond(int diamondCount);

  int CurSelectPlayerCarID() const { return data.CurSelectPlayerCarID; }
  void SetCurSelectPlayerCarID(int id);

  int UnLockLevel() const { return data.UnLockLevel; }
  int GetNextLevel(int level) const;
  // False exactly when the unlocked level was raised.
  bool TryUpGradeLevel(int level);
  // Clamped to 0..MaxLevel; not saved until the next save.
  void DebugUnlockLevel(int level);
  int UnlockEndlessLevelID() const { return data.UnlockEndlessLevelID; }
  void SetUnlockEndlessLevelID(int id);

  bool IsShowMainGuid() const { return data.IsShowMainGuid; }
  bool IsShowHpGuid() const { return data.IsShowHpGuid; }
  bool IsShowMascotGuid() const { return data.IsShowMascotGuid; }
  bool IsShowAcceleratorGuid() const { return data.IsShowAcceleratorGuid; }
  bool IsShowBrakeGuid() const { return data.IsShowBrakeGuid; }
  bool IsShowUpGradeGuid() const { return data.IsShowUpGradeGuid; }
  bool IsShowFlipBackGuid() const { return data.IsShowFlipBackGuid; }
  bool IsShowFlipForwardGuid() const { return data.IsShowFlipForwardGuid; }
  bool IsShowMainMenuGuid() const { return data.IsShowMainMenuGuid; }
  void MainGuidSucceed();
  void HpGuidSucceed();
  void MascotGuidSucceed();
  void AcceleratorGuidSucceed();
  void BrakeGuidSucceed();
  void UpGradeGuidSucceed();
  void FlipForwardGuidSucceed();
  void FlipBaclGuidSucceed();
  void MainMenuGuidSucceed();

 private:
  void LoadData();
  bool UpGradeLevel();
  // A record with one flag per entry of the online and timed reward tables.
  static UserData NewUserData();
  // Keeps a damaged save file beside as "user.dat.corrupt-<unix time>"; `why` completes
  // "The save file <path> ..." ("is damaged (...)", "cannot be read: permission denied").
  static void KeepDamagedFile(const std::filesystem::path& file, const std::string& why);
  // Brings loaded values into their ranges, adding a line per clamped field.
  void ClampLoaded(std::vector<std::string>& adjusted);
  // Writes the record now, without the day check.
  void Write();
  // SaveData that reports a refused save once instead of throwing.
  bool TrySave();
  // A save went through (or, written in the background, the one before it did).
  void SaveSucceeded();

  // The record as last handed to the writer's thread, which turns it into text. Copied
  // into, not made anew: a save while playing is then a copy into storage kept from the
  // last one, with no allocation on the frame.
  struct Snapshot {
    std::mutex mutex;
    UserData data;
  };
  // The data folder joined with SAVE_NAME, made again only when the folder changes.
  const std::filesystem::path& SaveFile();

  std::string SAVE_NAME;
  UserData data;
  std::shared_ptr<Snapshot> _snapshot = std::make_shared<Snapshot>();
  std::filesystem::path _saveFolder, _saveFile;
  bool _unsaved = false;
  bool _saveFailing = false;
  // Unscaled engine time and wall-clock time of the last write; none yet when negative.
  double _lastWriteTime = -1;
  double _lastWriteWallTime = -1;

 public:
  // Saves go to the save writer's thread (the game's executables); off, each save is
  // written before it returns.
  static inline bool writeInBackground = false;
  // Seconds of real time; a headless run simulates a minute in a fraction of a second
  // and must not write the file sixty times for it. Tests replace the clock.
  static inline std::function<double()> wallClock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
};

}  // namespace GameCode
