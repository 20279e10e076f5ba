/*
 * Loads the car table once, checks it, and then answers questions about a car by joining a fixed
 * row with a changing part level. The constructor moves the cars into a map by id and copies their
 * part rows into four tables by car id and level. A stat getter first asks for the part's level,
 * which is the held one if that car is on hold and otherwise the one in PlayerPrefs, then looks up
 * the row. Upgrades write only to PlayerPrefs, so the tables stay as loaded and the next getter
 * call sees the new level.
 */
#include "config/PlayerCarDataManager.h"

#include <algorithm>
#include <stdexcept>

#include "config/ConfigException.h"
#include "config/Consts.h"
#include "config/TableReader.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Message.h"

namespace GameCode {

namespace {

using CDE = CarDataException;

// The key is the part's prefix followed directly by the car id. The default of 1 is the lowest
// level, which the load check guarantees to exist for every part.
int StoredLevel(const char* prefix, int carID) {
  return Engine::PlayerPrefs::GetInt(std::string(prefix) + std::to_string(carID), 1);
}

// Starts from the stored level, not a held one, so a part with no entry goes from the default 1 to
// 2. The maximum is not checked here: past it the stat getters would find no row and throw.
void StoreNextLevel(const char* prefix, int carID) {
  Engine::PlayerPrefs::SetInt(std::string(prefix) + std::to_string(carID), StoredLevel(prefix, carID) + 1);
  Engine::PlayerPrefs::Save();
}

// Returns the exception for the caller to throw. ExistingRow and MaxLevel use it, whereas RowAt
// reports an unknown car with a CarDataException error.
std::out_of_range NoSuchCar(int carID) {
  return std::out_of_range("玩家车辆数据配置表中没有id为" + std::to_string(carID) + "的车辆");
}

}  // namespace

namespace {

// Every car has each part from level 1 up without gaps, at prices that are not negative.
template <class Row>
void CheckPart(size_t row, const char* field, const std::vector<Row>& rows) {
  // Without this an empty part would pass the level check below, since a list of no rows has no
  // gap.
  if (rows.empty()) throw TableReader::RowError(PlayerCarDataManager::ConfigPath, row, field, "没有任何等级的数据");
  for (const Row& r : rows) {
    // Negative prices must stay out because GoldConsumption returns -1 to say that there is no
    // next price.
    if (r.GoldConsumption < 0) {
      throw TableReader::RowError(PlayerCarDataManager::ConfigPath, row,
                                  std::string(field) + "(等级" + std::to_string(r.Level) + ").GoldConsumption",
                                  std::to_string(r.GoldConsumption) + "不能为负数");
    }
  }
  try {
    // Levels 1, 2, 4 fail here: three rows allow only 1 to 3. Duplicates were already refused by
    // AddRows, so passing means that the top level equals the number of rows.
    TableReader::RequireConsecutive(PlayerCarDataManager::ConfigPath, rows, "Level", 1, [](const Row& r) { return r.Level; });
  } catch (const ConfigException& e) {
    // The row is the car's; the message of the part's own list would count its levels.
    std::string why = e.what();
    // These two texts must match the wording of TableReader::RowError. Cutting at them leaves only
    // the reason, such as "4不在1到3之间,编号必须连续", which RowError below wraps again with the car's row.
    // If the wording there changes, the marker is not found and the whole inner message ends up
    // inside the outer one.
    const std::string marker = "条数据的Level有误: ";
    const std::string tail = ",请检查";
    if (auto at = why.find(marker); at != std::string::npos) why = why.substr(at + marker.size());
    if (why.size() >= tail.size() && why.compare(why.size() - tail.size(), tail.size(), tail) == 0)
      why.resize(why.size() - tail.size());
    throw TableReader::RowError(PlayerCarDataManager::ConfigPath, row, std::string(field) + ".Level", why);
  }
}

}  // namespace

PlayerCarDataManager::PlayerCarDataManager() {
  std::vector<PlayerCarData> rows = TableReader::LoadRecords<PlayerCarData>(ConfigPath, "AllPlayerCarData");
  // With no cars the loops below would have nothing to check and would accept the table.
  TableReader::RequireRows(ConfigPath, "AllPlayerCarData", rows.size());
  // Checked after the ids and duplicates below, whose messages say more.
  std::vector<PlayerCarData> checked = rows;
  for (PlayerCarData& car : rows) {
    // Read before the move, because the duplicate message still needs the id once the car may have
    // been moved from.
    int id = car.CarID;
    if (!_cars.emplace(id, std::move(car)).second) {
      throw ConfigException("车辆id:" + std::to_string(id) + "出现重复 请检查玩家车辆数据配置表");
    }
  }
  // The cars are looked up by id 0 to n-1, so the ids must be exactly those.
  const int count = static_cast<int>(_cars.size());
  // Ids are unique by now, so finding each of 0 to n-1 proves that there are no others. Ids 0, 1
  // and 3 give a count of 3 and fail at k = 2.
  for (int k = 0; k < count; ++k) {
    auto found = _cars.find(k);
    if (found == _cars.end()) {
      throw ConfigException("玩家车辆数据配置表中缺少id为" + std::to_string(k) + "的车辆, 车辆id必须是0到" +
                            std::to_string(count - 1) + ",请检查");
    }
    const PlayerCarData& car = found->second;
    // Copies the rows, so the part tables do not depend on the lists that stay inside the car.
    AddRows(_engine, k, car.Level_Engine);
    AddRows(_hang, k, car.Level_Hang);
    AddRows(_body, k, car.Level_Body);
    AddRows(_turbine, k, car.Level_Turbine);
  }
  // Walks the copy in file order, so that i is the car's position in the table; the map is ordered
  // by id and the original rows have been moved from.
  for (size_t i = 0; i < checked.size(); ++i) {
    const PlayerCarData& car = checked[i];
    CheckPart(i, "Level_Engine", car.Level_Engine);
    CheckPart(i, "Level_Hang", car.Level_Hang);
    CheckPart(i, "Level_Body", car.Level_Body);
    CheckPart(i, "Level_Turbine", car.Level_Turbine);
  }
}

// Adds one car's rows to a part table and tracks the highest level. The map entries are created
// even for an empty list, with a maximum of 0; CheckPart then stops the load.
template <class Row>
void PlayerCarDataManager::AddRows(PartTable<Row>& table, int carID, const std::vector<Row>& rows) {
  auto& byLevel = table.rows[carID];
  int& maxLevel = table.maxLevel[carID];
  for (const Row& row : rows) {
    if (!byLevel.emplace(row.Level, row).second) {
      throw ConfigException("车辆id为" + std::to_string(carID) + "的" + table.name + "数据中出现重复等级" +
                            std::to_string(row.Level) + ",请检查玩家车辆数据配置表");
    }
    maxLevel = std::max(maxLevel, row.Level);
  }
}

// Finds the row behind a stat getter. LevelMissing is the exception type of the part, so a caller
// can tell which part has no data for the level. The reference points into the table and stays
// valid as long as the manager.
template <class Row, class LevelMissing>
const Row& PlayerCarDataManager::RowAt(const PartTable<Row>& table, int carID, int level) {
  auto car = table.rows.find(carID);
  if (car == table.rows.end()) throw CDE::NotFindCarIDException(carID);
  auto row = car->second.find(level);
  if (row == car->second.end()) throw LevelMissing(carID, level);
  return row->second;
}

// The same lookup as RowAt, but failures are std::out_of_range and name the part through the
// table's own name.
template <class Row>
const Row& PlayerCarDataManager::ExistingRow(const PartTable<Row>& table, int carID, int level) {
  auto car = table.rows.find(carID);
  if (car == table.rows.end()) throw NoSuchCar(carID);
  auto row = car->second.find(level);
  if (row == car->second.end()) {
    throw std::out_of_range("车辆id为" + std::to_string(carID) + "的" + table.name + "数据中没有等级" +
                            std::to_string(level) + "的数据,请检查配置表");
  }
  return row->second;
}

template <class Row>
int PlayerCarDataManager::MaxLevel(const PartTable<Row>& table, int carID) {
  auto found = table.maxLevel.find(carID);
  if (found == table.maxLevel.end()) throw NoSuchCar(carID);
  return found->second;
}

// Gives the price of leaving the level. A stored level of 7 in a part with levels 1 to 5 is not
// the maximum and has no row, so it is reported through Message::Error and gives -1 as well, while
// an unknown car throws.
template <class Row>
int PlayerCarDataManager::GoldConsumption(const PartTable<Row>& table, int carID, int level, bool bodyMessage) {
  auto max = table.maxLevel.find(carID);
  // Must come before the row lookup, as the top row exists too and its price would otherwise be
  // returned.
  if (max != table.maxLevel.end() && level == max->second) return -1;
  auto car = table.rows.find(carID);
  if (car == table.rows.end()) {
    if (bodyMessage) {
      throw std::runtime_error("获取车辆升级数据失败, 未找到id为" + std::to_string(carID) + "的车辆数据");
    }
    throw CDE::NotFindCarIDException(carID);
  }
  auto row = car->second.find(level);
  if (row != car->second.end()) return row->second.GoldConsumption;
  GameCore::Message::Error("未在配置表中找到等级为" + std::to_string(level) + "的升级数据,请检查");
  return -1;
}

// With levels 1 to 5, level 3 gives rows 3 and 4, and level 5 gives row 5 with a null nextLevel.
// The row at level + 1 is sure to exist below the maximum because the load refuses gaps.
template <class Row>
CurLevelAndNextLevelData<Row> PlayerCarDataManager::CurAndNext(const PartTable<Row>& table, int carID, int level) {
  int maxLevel = MaxLevel(table, carID);
  const Row& current = ExistingRow(table, carID, level);
  if (level == maxLevel) return {false, &current, nullptr};
  return {true, &current, &ExistingRow(table, carID, level + 1)};
}

// A null missingMessage selects the CarDataException error; otherwise the text is thrown as a
// std::runtime_error, so the exception type depends on the getter.
const PlayerCarData& PlayerCarDataManager::Car(int carID, const char* missingMessage) const {
  auto found = _cars.find(carID);
  if (found != _cars.end()) return found->second;
  if (missingMessage) throw std::runtime_error(missingMessage);
  throw CDE::NotFindCarIDException(carID);
}

// Stats at the current part level.

double PlayerCarDataManager::Get_Engine_MaxForwardMotorSpeed(int carID) const {
  // The level is looked up anew on each call, so an upgrade, hold or release takes effect at once
  // without any cache to refresh.
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .MaxForwardMotorSpeed;
}
double PlayerCarDataManager::Get_Engine_MaxForwardDrivingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .MaxForwardDrivingForce;
}
double PlayerCarDataManager::Get_Engine_PerFrameForwardDrivingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .PerFrameForwardDrivingForce;
}
double PlayerCarDataManager::Get_Engine_PerFrameForwardBrakingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .PerFrameForwardBrakingForce;
}
double PlayerCarDataManager::Get_Engine_MaxBackMotorSpeed(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .MaxBackMotorSpeed;
}
double PlayerCarDataManager::Get_Engine_MaxBackDrivingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .MaxBackDrivingForce;
}
double PlayerCarDataManager::Get_Engine_PerFrameBackDrivingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .PerFrameBackDrivingForce;
}
double PlayerCarDataManager::Get_Engine_PerFrameBackBrakingForce(int carID) const {
  return RowAt<Level_EngineItem, CDE::NotFindCar_EngineLevelDataException>(_engine, carID, Get_Levle_Engine(carID))
      .PerFrameBackBrakingForce;
}
int PlayerCarDataManager::Get_Hp(int carID) const {
  return RowAt<Level_HangItem, CDE::NotFindCar_HangLevelDataException>(_hang, carID, Get_Levle_Hang(carID)).HP;
}
double PlayerCarDataManager::Get_FloatAirUpwardForce(int carID) const {
  return RowAt<Level_HangItem, CDE::NotFindCar_HangLevelDataException>(_hang, carID, Get_Levle_Hang(carID))
      .FloatAirUpwardForce;
}
double PlayerCarDataManager::Get_PerFrameTurnAngle_SingleWheel(int carID) const {
  return RowAt<Level_BodyItem, CDE::NotFindCar_BodyLevelDataException>(_body, carID, Get_Levle_Body(carID))
      .PerFrameTurnAngle_SingleWheel;
}
double PlayerCarDataManager::Get_PerFrameTurnAngle_FloatAir(int carID) const {
  return RowAt<Level_BodyItem, CDE::NotFindCar_BodyLevelDataException>(_body, carID, Get_Levle_Body(carID))
      .PerFrameTurnAngle_FloatAir;
}
double PlayerCarDataManager::Get_PerFrameTurnAngle_Unusual(int carID) const {
  return RowAt<Level_BodyItem, CDE::NotFindCar_BodyLevelDataException>(_body, carID, Get_Levle_Body(carID))
      .PerFrameTurnAngle_Unusual;
}
double PlayerCarDataManager::Get_NitrogenDurationTime(int carID) const {
  return RowAt<Level_TurbineItem, CDE::NotFindCar_TurbineLevelDataException>(_turbine, carID, Get_Level_Turbine(carID))
      .NitrogenDurationTime;
}
double PlayerCarDataManager::Get_NitrogenMaxTroque(int carID) const {
  return RowAt<Level_TurbineItem, CDE::NotFindCar_TurbineLevelDataException>(_turbine, carID, Get_Level_Turbine(carID))
      .NitrogenMaxTroque;
}

// Car constants.

double PlayerCarDataManager::Get_CarWeight(int carID) const { return Car(carID, nullptr).CarWeight; }
// Passes its own text, so an unknown car gives a std::runtime_error that names the missing factor.
double PlayerCarDataManager::Get_DamageReduction_CarHead(int CarID) const {
  return Car(CarID, "未找到车头减伤系数,请检查配置表").DamageReduction_CarHead;
}
double PlayerCarDataManager::Get_DamageReduction_CarTop(int CarID) const {
  return Car(CarID, "未找到车顶减伤系数,请检查配置表").DamageReduction_CarTop;
}
double PlayerCarDataManager::Get_DamageReduction_CarTail(int CarID) const {
  return Car(CarID, "未找到车尾减伤系数,请检查配置表").DamageReduction_CarTail;
}
const PlayerCarData& PlayerCarDataManager::GetPlayerCarDataByID(int carID) const { return Car(carID, nullptr); }

// Part levels and upgrades.

int PlayerCarDataManager::Get_Levle_Engine(int carID) const {
  // The number given to Held is the part's place in the HoldLevels array: 0 engine, 1 hang, 2
  // body, 3 turbine. The argument of value_or is evaluated first, so the store is read even during
  // a hold.
  return Held(carID, 0).value_or(StoredLevel(Consts::PlayerCar_Level_Engine, carID));
}
int PlayerCarDataManager::Get_Levle_Hang(int carID) const {
  return Held(carID, 1).value_or(StoredLevel(Consts::PlayerCar_Level_Hang, carID));
}
int PlayerCarDataManager::Get_Levle_Body(int carID) const {
  return Held(carID, 2).value_or(StoredLevel(Consts::PlayerCar_Level_Body, carID));
}
int PlayerCarDataManager::Get_Level_Turbine(int carID) const {
  return Held(carID, 3).value_or(StoredLevel(Consts::PlayerCar_Level_Turbine, carID));
}

// Only one hold exists at a time, and a new one replaces the last. The levels are not compared
// with the tables here; one without a row makes the stat getters throw.
void PlayerCarDataManager::HoldLevels(int carID, std::array<int, 4> levels) { _held = {carID, levels}; }

void PlayerCarDataManager::ReleaseLevels() { _held.reset(); }

// Empty when nothing is held or the hold is for another car, which sends the caller to the stored
// level.
std::optional<int> PlayerCarDataManager::Held(int carID, int part) const {
  if (!_held || _held->first != carID) return std::nullopt;
  return _held->second[static_cast<size_t>(part)];
}

int PlayerCarDataManager::Get_MaxLevel_Engine(int carID) const { return MaxLevel(_engine, carID); }
int PlayerCarDataManager::Get_MaxLevel_Hang(int carID) const { return MaxLevel(_hang, carID); }
int PlayerCarDataManager::Get_MaxLevel_Body(int carID) const { return MaxLevel(_body, carID); }
int PlayerCarDataManager::Get_MaxLevel_Turbine(int carID) const { return MaxLevel(_turbine, carID); }

// Compares the level in effect, so during a hold the answer follows the held level, while
// Upgrade_Engine raises the stored one.
bool PlayerCarDataManager::CanUpgrade_Engine(int carID) const {
  return Get_Levle_Engine(carID) < Get_MaxLevel_Engine(carID);
}
bool PlayerCarDataManager::CanUpgrade_Hang(int carID) const { return Get_Levle_Hang(carID) < Get_MaxLevel_Hang(carID); }
bool PlayerCarDataManager::CanUpgrade_Body(int carID) const { return Get_Levle_Body(carID) < Get_MaxLevel_Body(carID); }
bool PlayerCarDataManager::CanUpgrade_Turbine(int carID) const {
  return Get_Level_Turbine(carID) < Get_MaxLevel_Turbine(carID);
}

void PlayerCarDataManager::Upgrade_Engine(int carID) { StoreNextLevel(Consts::PlayerCar_Level_Engine, carID); }
// Raises the hang level, under the same key that Get_Levle_Hang reads.
void PlayerCarDataManager::Upgrade_Hand(int carID) { StoreNextLevel(Consts::PlayerCar_Level_Hang, carID); }
void PlayerCarDataManager::Upgrade_Body(int carID) { StoreNextLevel(Consts::PlayerCar_Level_Body, carID); }
void PlayerCarDataManager::Upgrade_Turbine(int carID) { StoreNextLevel(Consts::PlayerCar_Level_Turbine, carID); }

int PlayerCarDataManager::Get_Engine_GoldConsumption(int carID) const {
  return GoldConsumption(_engine, carID, Get_Levle_Engine(carID), false);
}
int PlayerCarDataManager::Get_Hang_GoldConsumption(int carID) const {
  return GoldConsumption(_hang, carID, Get_Levle_Hang(carID), false);
}
int PlayerCarDataManager::Get_Body_GoldConsumption(int carID) const {
  // The true only changes the error for an unknown car to a std::runtime_error with its own text.
  return GoldConsumption(_body, carID, Get_Levle_Body(carID), true);
}
int PlayerCarDataManager::Get_Turbine_GoldConsumption(int carID) const {
  return GoldConsumption(_turbine, carID, Get_Level_Turbine(carID), false);
}

// The result points at rows inside the manager and is a snapshot: after an upgrade it must be
// fetched again.
CurLevelAndNextLevelData<Level_EngineItem> PlayerCarDataManager::Get_Engine_CurLevelAndNextLevelData(int carID) const {
  return CurAndNext(_engine, carID, Get_Levle_Engine(carID));
}
CurLevelAndNextLevelData<Level_HangItem> PlayerCarDataManager::Get_Hang_CurLevelAndNextLevelData(int carID) const {
  return CurAndNext(_hang, carID, Get_Levle_Hang(carID));
}
CurLevelAndNextLevelData<Level_BodyItem> PlayerCarDataManager::Get_Body_CurLevelAndNextLevelData(int carID) const {
  return CurAndNext(_body, carID, Get_Levle_Body(carID));
}
CurLevelAndNextLevelData<Level_TurbineItem> PlayerCarDataManager::Get_Turbine_CurLevelAndNextLevelData(
    int carID) const {
  return CurAndNext(_turbine, carID, Get_Level_Turbine(carID));
}

}  // namespace GameCode
