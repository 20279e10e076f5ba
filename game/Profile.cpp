#include "game/Profile.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <sstream>
#include <type_traits>
#include <stdexcept>
#include <system_error>

#include "config/GameDataManager.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveWriter.h"
#include "framework/Message.h"
#include "game/ReplayMode.h"

namespace GameCode {

namespace {

using GameCore::Message;

// Balances saturate instead of wrapping around.
int Saturate(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Asked once a game second. Reading the local time is costly (the time zone is looked at
// each time), and in every time zone, across clock changes too, a local day starts on a
// quarter hour of UTC: the day read in the same quarter hour is still today.
int TodayDayOfMonth() {
  std::time_t now = std::time(nullptr);
  static std::time_t s_quarter = -1;
  static int s_day = 0;
  if (now >= 0 && now / 900 == s_quarter) return s_day;
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &now) != 0) return 1;
#else
  if (!localtime_r(&now, &local)) return 1;
#endif
  s_quarter = now / 900;
  s_day = local.tm_mday;
  return s_day;
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

const char* KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a named pipe";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

Profile::Profile() : SAVE_NAME(kSaveName) { LoadData(); }

std::filesystem::path Profile::SavePath() { return Engine::DataFolder::Get() / kSaveName; }

UserData Profile::NewUserData() {
  UserData fresh;
  const GameDataManager* tables = GameDataManager::GetInstance();
  fresh.OnlineOpend.assign(tables->OnlineRewardDatas().OnlineReward.size(), false);
  fresh.TimerOpend.assign(tables->TimingsRewardDatas().Timings.size(), false);
  return fresh;
}

void Profile::LoadData() {
  const std::filesystem::path folder = Engine::DataFolder::Get();
  // Saves cut short by a kill leave their temporary files; nothing else ever removes them.
  Engine::AtomicFile::RemoveStaleTemporaries(folder, SAVE_NAME);
  std::filesystem::path path = folder / SAVE_NAME;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status)) {
    std::string why;
    if (!std::filesystem::is_regular_file(status)) {
      // A pipe, a device or a folder: never opened, since a pipe would block start-up.
      why = "is not a save file (it is " + std::string(KindOf(status.type())) + ")";
    } else if (std::optional<std::string> text = Engine::AtomicFile::ReadAll(path, &why)) {
      std::vector<std::string> adjusted;
      std::optional<UserData> loaded = UserData::FromJson(*text, &why, &adjusted);
      if (loaded) {
        // The flag lists keep the length they had in the file.
        data = std::move(*loaded);
        ClampLoaded(adjusted);
        for (const std::string& field : adjusted) Message::Warning("The save file " + Utf8(path) + ": " + field);
        nextDay();
        return;
      }
      why = "is damaged (" + why + ")";
    } else {
      why = "cannot be read: " + why;
    }
    KeepDamagedFile(path, why);
  }
  data = NewUserData();
}

void Profile::ClampLoaded(std::vector<std::string>& adjusted) {
  const GameDataManager* tables = GameDataManager::GetInstance();
  auto clamp = [&adjusted](const char* field, auto& value, auto low, auto high) {
    using T = std::decay_t<decltype(value)>;
    const T clamped = std::clamp<T>(value, static_cast<T>(low), static_cast<T>(high));
    if (clamped == value) return;
    std::ostringstream line;
    line << field << " = " << value << " is outside " << low << ".." << high << "; using " << clamped;
    adjusted.push_back(line.str());
    value = clamped;
  };
  clamp("GoldCount", data.GoldCount, 0, INT_MAX);
  clamp("DiamondCount", data.DiamondCount, 0, INT_MAX);
  // Not to the level table: a shorter table is the menus' to clamp, and the progress stays.
  clamp("UnLockLevel", data.UnLockLevel, 0, MaxLevel - 1);
  const auto& cars = tables->AllCarUnlockDict();
  if (!cars.empty() && !cars.count(data.CurSelectPlayerCarID)) {
    const int first = cars.begin()->first;
    adjusted.push_back("CurSelectPlayerCarID = " + std::to_string(data.CurSelectPlayerCarID) +
                       " is not a car of the tables; using " + std::to_string(first));
    data.CurSelectPlayerCarID = first;
  }
  clamp("OnlineTime", data.OnlineTime, 0.0, kSecondsPerDay);
  clamp("Day", data.Day, 1, 31);
  clamp("CurOpenTimingsRewardIdex", data.CurOpenTimingsRewardIdex, 0,
        static_cast<int>(tables->TimingsRewardDatas().Timings.size()));
  const auto& endless = tables->AllEndessLevelDict();
  clamp("UnlockEndlessLevelID", data.UnlockEndlessLevelID, 0, endless.empty() ? 0 : std::max(endless.rbegin()->first, 0));
}

void Profile::KeepDamagedFile(const std::filesystem::path& file, const std::string& why) {
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  std::filesystem::path kept = file;
  kept += ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(kept, ec); ++n) {
    kept = file;
    kept += ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, kept, ec);
  if (ec) {
    std::error_code copyError;
    // Only a regular file is copied: reading a pipe would block.
    if (std::filesystem::is_regular_file(file, copyError)) std::filesystem::copy_file(file, kept, copyError);
    if (copyError || !std::filesystem::exists(kept, copyError)) {
      Message::Warning("The save file " + Utf8(file) + " " + why + " and could not be kept aside (" + ec.message() +
                       "); starting a new profile");
      return;
    }
  }
  Message::Warning("The save file " + Utf8(file) + " " + why + "; kept it as " + Utf8(kept.filename()) +
                   " and started a new profile");
}

void Profile::nextDay() {
  int day = TodayDayOfMonth();
  if (day == data.Day) return;
  data.Day = day;
  data.OnlineTime = 0;
  data.CurOpenTimingsRewardIdex = 0;
  std::fill(data.OnlineOpend.begin(), data.OnlineOpend.end(), false);
  std::fill(data.TimerOpend.begin(), data.TimerOpend.end(), false);
}

void Profile::Write() {
  // A replay is a film: the file stays as the player left it, and what the record holds
  // meanwhile (the online time) goes out with the first save after it.
  if (ReplayMode::Active()) {
    _unsaved = true;
    return;
  }
  if (writeInBackground) {
    Engine::SaveWriter& writer = Engine::SaveWriter::Get();
    const std::filesystem::path& path = SaveFile();
    // A background write that failed is told here, on the main thread; this snapshot
    // goes out all the same, and Flush tries again.
    std::optional<std::string> failed = writer.TakeError(path);
    {
      std::lock_guard lock(_snapshot->mutex);
      _snapshot->data = data;
    }
    // Whenever the writer gets to it, it writes the latest record handed over; one
    // handed over meanwhile queues the file again (a second, equal write at worst).
    writer.Submit(path, [snapshot = _snapshot] {
      UserData copy;
      {
        std::lock_guard lock(snapshot->mutex);
        copy = snapshot->data;
      }
      return copy.ToJson();
    });
    _lastWriteTime = Engine::Time::unscaledTimeAsDouble();
    _lastWriteWallTime = wallClock();
    _unsaved = failed.has_value();
    if (failed) throw std::runtime_error("cannot save the profile: " + *failed);
    SaveSucceeded();
    return;
  }
  std::string error;
  if (!Engine::AtomicFile::WriteAtomic(Engine::DataFolder::Get() / SAVE_NAME, data.ToJson(), &error)) {
    _unsaved = true;
    throw std::runtime_error("cannot save the profile: " + error);
  }
  _unsaved = false;
  _lastWriteTime = Engine::Time::unscaledTimeAsDouble();
  _lastWriteWallTime = wallClock();
  SaveSucceeded();
}

const std::filesystem::path& Profile::SaveFile() {
  const std::filesystem::path& folder = Engine::DataFolder::Get();
  if (_saveFile.empty() || folder.native() != _saveFolder.native()) {
    _saveFolder = folder;
    _saveFile = folder / SAVE_NAME;
  }
  return _saveFile;
}

void Profile::SaveSucceeded() {
  if (!_saveFailing) return;
  _saveFailing = false;
  Message::Log("The profile is saved again");
}

void Profile::SaveData() {
  nextDay();
  Write();
}

bool Profile::TrySave() {
  try {
    SaveData();
    return true;
  } catch (const std::exception& e) {
    // A read-only or full data folder: said once, then the game plays on with the record
    // in memory and the next change tries again.
    if (!_saveFailing) {
      Message::Warning(std::string(e.what()) + "; playing on with the profile in memory, the next change tries again");
    }
    _saveFailing = true;
    return false;
  }
}

void Profile::SaveOnlineTime() {
  _unsaved = true;
  const double now = Engine::Time::unscaledTimeAsDouble();
  // A clock that went backwards (a new engine run) counts as a second having passed.
  const bool gameSecond = _lastWriteTime < 0 || now - _lastWriteTime >= 1.0 || now < _lastWriteTime;
  // Called every frame: the clocks and the day are read only once a game second is up.
  if (!gameSecond) return;
  const int dayBefore = data.Day;
  nextDay();
  // The clock alone is no reason to retry a folder that refused the last save.
  if (_saveFailing && data.Day == dayBefore) return;
  // A second must have passed in the real world too; a new day is written at once.
  const bool realSecond = _lastWriteWallTime < 0 || wallClock() - _lastWriteWallTime >= 1.0;
  if (realSecond || data.Day != dayBefore) TrySave();
}

bool Profile::WaitUntilWritten() {
  if (!writeInBackground) return !_saveFailing;
  Engine::SaveWriter& writer = Engine::SaveWriter::Get();
  writer.Drain();
  if (std::optional<std::string> failed = writer.TakeError(Engine::DataFolder::Get() / SAVE_NAME)) {
    _unsaved = true;
    if (!_saveFailing) {
      Message::Warning("cannot save the profile: " + *failed +
                       "; playing on with the profile in memory, the next change tries again");
    }
    _saveFailing = true;
    return false;
  }
  return !_saveFailing;
}

void Profile::Flush() {
  if (_unsaved) TrySave();
}

void Profile::ClearUserData() {
  std::error_code ec;
  std::filesystem::remove(SavePath(), ec);
  Engine::PlayerPrefs::DeleteAll();
}

void Profile::AddGold(int goldCount) {
  data.GoldCount = Saturate(static_cast<long long>(data.GoldCount) + goldCount);
  TrySave();
  Message::Log("增加" + std::to_string(goldCount) + "金币,当前金币数量" + std::to_string(data.GoldCount));
}

void Profile::UseGold(int goldCount) {
  long long left = static_cast<long long>(data.GoldCount) - goldCount;
  data.GoldCount = left < 0 ? 0 : Saturate(left);
  TrySave();
  Message::Log("使用" + std::to_string(goldCount) + "金币,当前剩余金币数量" + std::to_string(data.GoldCount));
}

void Profile::AddDiamond(int diamondCount) {
  data.DiamondCount = Saturate(static_cast<long long>(data.DiamondCount) + diamondCount);
  TrySave();
  Message::Log("增加" + std::to_string(diamondCount) + "钻石,当前钻石数量" + std::to_string(data.DiamondCount));
}

void Profile::UseDiamond(int diamondCount) {
  data.DiamondCount = Saturate(static_cast<long long>(data.DiamondCount) - diamondCount);
  TrySave();
  Message::Log("使用" + std::to_string(diamondCount) + "钻石,当前钻石数量" + std::to_string(data.DiamondCount));
}

void Profile::SetCurSelectPlayerCarID(int id) {
  if (id == data.CurSelectPlayerCarID) return;
  data.CurSelectPlayerCarID = id;
  Message::Log("修改车辆id为" + std::to_string(id));
  TrySave();
}

int Profile::GetNextLevel(int level) const { return level >= MaxLevel ? MaxLevel : level + 1; }

bool Profile::TryUpGradeLevel(int level) {
  if (level == data.UnLockLevel) return UpGradeLevel();
  return true;
}

bool Profile::UpGradeLevel() {
  if (data.UnLockLevel + 1 > MaxLevel - 1) return true;
  data.UnLockLevel += 1;
  TrySave();
  return false;
}

void Profile::DebugUnlockLevel(int level) { data.UnLockLevel = std::clamp(level, 0, MaxLevel); }

void Profile::SetUnlockEndlessLevelID(int id) {
  data.UnlockEndlessLevelID = id;
  TrySave();
}

void Profile::MainGuidSucceed() {
  data.IsShowMainGuid = false;
  TrySave();
}
void Profile::HpGuidSucceed() {
  data.IsShowHpGuid = false;
  TrySave();
}
void Profile::MascotGuidSucceed() {
  data.IsShowMascotGuid = false;
  TrySave();
}
void Profile::AcceleratorGuidSucceed() {
  data.IsShowAcceleratorGuid = false;
  TrySave();
}
void Profile::BrakeGuidSucceed() {
  data.IsShowBrakeGuid = false;
  TrySave();
}
void Profile::UpGradeGuidSucceed() {
  data.IsShowUpGradeGuid = false;
  TrySave();
}
void Profile::FlipForwardGuidSucceed() {
  data.IsShowFlipForwardGuid = false;
  TrySave();
}
void Profile::FlipBaclGuidSucceed() {
  data.IsShowFlipBackGuid = false;
  TrySave();
}
void Profile::MainMenuGuidSucceed() {
  data.IsShowMainMenuGuid = false;
  TrySave();
}

}  // namespace GameCode
