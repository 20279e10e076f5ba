#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>

#include "config/CarDataException.h"
#include "config/PlayerCarData.h"

namespace GameCode {

// The car tables ("Config/Json/AllPlayerDataConfig"): stats of each car at the current
// level of each part, upgrade prices and rows. Part levels live in the key-value store
// (default 1) and are read on every call.
class PlayerCarDataManager {
 public:
  static constexpr const char* ConfigPath = "Config/Json/AllPlayerDataConfig";

  // Reads the table; a broken one throws ConfigException.
  PlayerCarDataManager();

  double Get_Engine_MaxForwardMotorSpeed(int carID) const;
  double Get_Engine_MaxForwardDrivingForce(int carID) const;
  double Get_Engine_PerFrameForwardDrivingForce(int carID) const;
  double Get_Engine_PerFrameForwardBrakingForce(int carID) const;
  double Get_Engine_MaxBackMotorSpeed(int carID) const;
  double Get_Engine_MaxBackDrivingForce(int carID) const;
  double Get_Engine_PerFrameBackDrivingForce(int carID) const;
  double Get_Engine_PerFrameBackBrakingForce(int carID) const;
  int Get_Hp(int carID) const;
  double Get_FloatAirUpwardForce(int carID) const;
  double Get_PerFrameTurnAngle_SingleWheel(int carID) const;
  double Get_PerFrameTurnAngle_FloatAir(int carID) const;
  double Get_PerFrameTurnAngle_Unusual(int carID) const;
  double Get_NitrogenDurationTime(int carID) const;
  double Get_NitrogenMaxTroque(int carID) const;

  double Get_CarWeight(int carID) const;
  double Get_DamageReduction_CarHead(int CarID) const;
  double Get_DamageReduction_CarTop(int CarID) const;
  double Get_DamageReduction_CarTail(int CarID) const;
  const PlayerCarData& GetPlayerCarDataByID(int carID) const;

  int Get_Levle_Engine(int carID) const;
  int Get_Levle_Hang(int carID) const;
  int Get_Levle_Body(int carID) const;
  int Get_Level_Turbine(int carID) const;
  // A replay drives a car with the part levels it was recorded with (engine, hang, body,
  // turbine): until released, the four above give these for that car.
  void HoldLevels(int carID, std::array<int, 4> levels);
  void ReleaseLevels();

  int Get_MaxLevel_Engine(int carID) const;
  int Get_MaxLevel_Hang(int carID) const;
  int Get_MaxLevel_Body(int carID) const;
  int Get_MaxLevel_Turbine(int carID) const;

  bool CanUpgrade_Engine(int carID) const;
  bool CanUpgrade_Hang(int carID) const;
  bool CanUpgrade_Body(int carID) const;
  bool CanUpgrade_Turbine(int carID) const;

  // Store the next level and flush the store; the caller checks CanUpgrade and the gold.
  void Upgrade_Engine(int carID);
  void Upgrade_Hand(int carID);
  void Upgrade_Body(int carID);
  void Upgrade_Turbine(int carID);

  // Price of the next upgrade; -1 when the part is at its maximum level or has no row.
  int Get_Engine_GoldConsumption(int carID) const;
  int Get_Hang_GoldConsumption(int carID) const;
  int Get_Body_GoldConsumption(int carID) const;
  int Get_Turbine_GoldConsumption(int carID) const;

  CurLevelAndNextLevelData<Level_EngineItem> Get_Engine_CurLevelAndNextLevelData(int carID) const;
  CurLevelAndNextLevelData<Level_HangItem> Get_Hang_CurLevelAndNextLevelData(int carID) const;
  CurLevelAndNextLevelData<Level_BodyItem> Get_Body_CurLevelAndNextLevelData(int carID) const;
  CurLevelAndNextLevelData<Level_TurbineItem> Get_Turbine_CurLevelAndNextLevelData(int carID) const;

 private:
  // The rows of one part of every car, by car id and level, and each car's maximum level.
  template <class Row>
  struct PartTable {
    explicit PartTable(const char* partName) : name(partName) {}
    // The part's name in messages.
    const char* name;
    std::map<int, std::map<int, Row>> rows;
    std::map<int, int> maxLevel;
  };

  template <class Row>
  static void AddRows(PartTable<Row>& table, int carID, const std::vector<Row>& rows);
  template <class Row>
  static const Row& ExistingRow(const PartTable<Row>& table, int carID, int level);
  template <class Row, class LevelMissing>
  static const Row& RowAt(const PartTable<Row>& table, int carID, int level);
  template <class Row>
  static int MaxLevel(const PartTable<Row>& table, int carID);
  template <class Row>
  static int GoldConsumption(const PartTable<Row>& table, int carID, int level, bool bodyMessage);
  template <class Row>
  static CurLevelAndNextLevelData<Row> CurAndNext(const PartTable<Row>& table, int carID, int level);

  const PlayerCarData& Car(int carID, const char* missingMessage) const;

  std::map<int, PlayerCarData> _cars;
  PartTable<Level_EngineItem> _engine{"引擎"};
  PartTable<Level_HangItem> _hang{"悬挂"};
  PartTable<Level_BodyItem> _body{"车身"};
  PartTable<Level_TurbineItem> _turbine{"涡轮"};
  std::optional<int> Held(int carID, int part) const;
  std::optional<std::pair<int, std::array<int, 4>>> _held;
};

}  // namespace GameCode
