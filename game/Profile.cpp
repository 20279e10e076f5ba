#include "game/Profile.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "config/GameDataManager.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveWriter.h"
#include "framework/Message.h"

namespace GameCode {

namespace {

using GameCore::Message;

// Balances saturate instead of wrapping around.
int Saturate(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Asked every frame: the reentrant form does not re-read the time zone files each call.
int TodayDayOfMonth() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &now) != 0) return 1;
#else
  if (!localtime_r(&now, &local)) return 1;
#endif
  return local.tm_mday;
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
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
  std::filesystem::path path = Engine::DataFolder::Get() / SAVE_NAME;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::string why = "it cannot be read";
    std::optional<UserData> loaded;
    if (std::optional<std::string> text = Engine::AtomicFile::ReadAll(path)) loaded = UserData::FromJson(*text, &why);
    if (loaded) {
      // The flag lists keep the length they had in the file.
      data = std::move(*loaded);
      nextDay();
      return;
    }
    KeepDamagedFile(path, why);
  }
  data = NewUserData();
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
    std::filesystem::copy_file(file, kept, copyError);
    if (copyError) {
      Message::Warning("The save file " + Utf8(file) + " is damaged (" + why + ") and could not be kept aside (" +
                       ec.message() + "); starting a new profile");
      return;
    }
  }
  Message::Warning("The save file " + Utf8(file) + " is damaged (" + why + "); kept it as " +
                   Utf8(kept.filename()) + " and started a new profile");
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
  if (writeInBackground) {
    Engine::SaveWriter& writer = Engine::SaveWriter::Get();
    const auto path = Engine::DataFolder::Get() / SAVE_NAME;
    // A background write that failed is told here, on the main thread; this snapshot
    // goes out all the same, and Flush tries again.
    std::optional<std::string> failed = writer.TakeError(path);
    writer.Submit(path, [snapshot = data] { return snapshot.ToJson(); });
    _lastWriteTime = Engine::Time::unscaledTimeAsDouble();
    _lastWriteWallTime = wallClock();
    _unsaved = failed.has_value();
    if (failed) throw std::runtime_error("cannot save the profile: " + *failed);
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
}

void Profile::SaveData() {
  nextDay();
  Write();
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
  // A second must have passed in the real world too; a new day is written at once.
  const bool realSecond = _lastWriteWallTime < 0 || wallClock() - _lastWriteWallTime >= 1.0;
  if (realSecond || data.Day != dayBefore) Write();
}

void Profile::Flush() {
  if (_unsaved) SaveData();
}

void Profile::ClearUserData() {
  std::error_code ec;
  std::filesystem::remove(SavePath(), ec);
  Engine::PlayerPrefs::DeleteAll();
}

void Profile::AddGold(int goldCount) {
  data.GoldCount = Saturate(static_cast<long long>(data.GoldCount) + goldCount);
  SaveData();
  Message::Log("增加" + std::to_string(goldCount) + "金币,当前金币数量" + std::to_string(data.GoldCount));
}

void Profile::UseGold(int goldCount) {
  long long left = static_cast<long long>(data.GoldCount) - goldCount;
  data.GoldCount = left < 0 ? 0 : Saturate(left);
  SaveData();
  Message::Log("使用" + std::to_string(goldCount) + "金币,当前剩余金币数量" + std::to_string(data.GoldCount));
}

void Profile::AddDiamond(int diamondCount) {
  data.DiamondCount = Saturate(static_cast<long long>(data.DiamondCount) + diamondCount);
  SaveData();
  Message::Log("增加" + std::to_string(diamondCount) + "钻石,当前钻石数量" + std::to_string(data.DiamondCount));
}

void Profile::UseDiamond(int diamondCount) {
  data.DiamondCount = Saturate(static_cast<long long>(data.DiamondCount) - diamondCount);
  SaveData();
  Message::Log("使用" + std::to_string(diamondCount) + "钻石,当前钻石数量" + std::to_string(data.DiamondCount));
}

void Profile::SetCurSelectPlayerCarID(int id) {
  if (id == data.CurSelectPlayerCarID) return;
  data.CurSelectPlayerCarID = id;
  Message::Log("修改车辆id为" + std::to_string(id));
  SaveData();
}

int Profile::GetNextLevel(int level) const { return level >= MaxLevel ? MaxLevel : level + 1; }

bool Profile::TryUpGradeLevel(int level) {
  if (level == data.UnLockLevel) return UpGradeLevel();
  return true;
}

bool Profile::UpGradeLevel() {
  if (data.UnLockLevel + 1 > MaxLevel - 1) return true;
  data.UnLockLevel += 1;
  SaveData();
  return false;
}

void Profile::DebugUnlockLevel(int level) { data.UnLockLevel = std::clamp(level, 0, MaxLevel); }

void Profile::SetUnlockEndlessLevelID(int id) {
  data.UnlockEndlessLevelID = id;
  SaveData();
}

void Profile::MainGuidSucceed() {
  data.IsShowMainGuid = false;
  SaveData();
}
void Profile::HpGuidSucceed() {
  data.IsShowHpGuid = false;
  SaveData();
}
void Profile::MascotGuidSucceed() {
  data.IsShowMascotGuid = false;
  SaveData();
}
void Profile::AcceleratorGuidSucceed() {
  data.IsShowAcceleratorGuid = false;
  SaveData();
}
void Profile::BrakeGuidSucceed() {
  data.IsShowBrakeGuid = false;
  SaveData();
}
void Profile::UpGradeGuidSucceed() {
  data.IsShowUpGradeGuid = false;
  SaveData();
}
void Profile::FlipForwardGuidSucceed() {
  data.IsShowFlipForwardGuid = false;
  SaveData();
}
void Profile::FlipBaclGuidSucceed() {
  data.IsShowFlipBackGuid = false;
  SaveData();
}

}  // namespace GameCode
