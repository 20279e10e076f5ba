/*
 * Describes how one car and the levels of its four parts look in the JSON table, and how they are
 * read. The from_json overloads sit in the same namespace as the structs, so nlohmann::json finds
 * them by argument type; reading a PlayerCarData reads its four lists, and each list element goes
 * through the overload of its own row. Reading checks only types and integer ranges, while the
 * rules across rows and cars are enforced when PlayerCarDataManager is built.
 */
#pragma once
#include <string>
#include <vector>

#include "config/TableReader.h"

namespace GameCode {

// Engine stats of one level; the wheel motors apply them.
struct Level_EngineItem {
  // Counts from 1. A row without the key keeps 0, which the manager's level check rejects.
  int Level = 0;
  double MaxForwardMotorSpeed = 0;
  double MaxForwardDrivingForce = 0;
  double PerFrameForwardDrivingForce = 0;
  double PerFrameForwardBrakingForce = 0;
  double MaxBackMotorSpeed = 0;
  double MaxBackDrivingForce = 0;
  double PerFrameBackDrivingForce = 0;
  double PerFrameBackBrakingForce = 0;
  // Price of the upgrade from this level to the next.
  int GoldConsumption = 0;
};

// Suspension stats of one level.
struct Level_HangItem {
  int Level = 0;
  int HP = 0;
  double FloatAirUpwardForce = 0;
  // Price from this level to the next. At the top level the manager answers -1 without reading it,
  // yet a negative value is rejected there too.
  int GoldConsumption = 0;
};

// Body turn rates of one level.
struct Level_BodyItem {
  int Level = 0;
  double PerFrameTurnAngle_SingleWheel = 0;
  double PerFrameTurnAngle_FloatAir = 0;
  double PerFrameTurnAngle_Unusual = 0;
  double Per = 0;
  int GoldConsumption = 0;
};

// Turbine stats of one level; NitrogenMaxTroque is the wheels' friction.
struct Level_TurbineItem {
  int Level = 0;
  double NitrogenDurationTime = 0;
  double NitrogenMaxTroque = 0;
  int GoldConsumption = 0;
};

// One car of "Config/Json/AllPlayerDataConfig": fixed data and the rows of its four parts.
struct PlayerCarData {
  // Ids must run from 0 to n-1 for n cars, in any order in the file.
  int CarID = 0;
  std::string CarName;
  double CarWeight = 0;
  double DamageReduction_CarHead = 0;
  double DamageReduction_CarTop = 0;
  double DamageReduction_CarTail = 0;
  // The rows may stand in any order; a list missing from the file stays empty and fails the load.
  std::vector<Level_EngineItem> Level_Engine;
  std::vector<Level_HangItem> Level_Hang;
  std::vector<Level_BodyItem> Level_Body;
  std::vector<Level_TurbineItem> Level_Turbine;
};

// A part's current row and, below the maximum level, the row after it.
template <class Row>
struct CurLevelAndNextLevelData {
  bool hasNext = false;
  // Points into the manager's tables and owns nothing, so it must not outlive the manager.
  const Row* curLevel = nullptr;
  const Row* nextLevel = nullptr;
};

inline void from_json(const nlohmann::json& j, Level_EngineItem& v) {
  RequireObject(j);
  ReadField(j, "Level", v.Level);
  ReadField(j, "MaxForwardMotorSpeed", v.MaxForwardMotorSpeed);
  ReadField(j, "MaxForwardDrivingForce", v.MaxForwardDrivingForce);
  ReadField(j, "PerFrameForwardDrivingForce", v.PerFrameForwardDrivingForce);
  ReadField(j, "PerFrameForwardBrakingForce", v.PerFrameForwardBrakingForce);
  ReadField(j, "MaxBackMotorSpeed", v.MaxBackMotorSpeed);
  ReadField(j, "MaxBackDrivingForce", v.MaxBackDrivingForce);
  ReadField(j, "PerFrameBackDrivingForce", v.PerFrameBackDrivingForce);
  ReadField(j, "PerFrameBackBrakingForce", v.PerFrameBackBrakingForce);
  ReadField(j, "GoldConsumption", v.GoldConsumption);
}

// A fractional number in an int field is cut towards zero, so an HP of 120.9 becomes 120.
inline void from_json(const nlohmann::json& j, Level_HangItem& v) {
  RequireObject(j);
  ReadField(j, "Level", v.Level);
  ReadField(j, "HP", v.HP);
  ReadField(j, "FloatAirUpwardForce", v.FloatAirUpwardForce);
  ReadField(j, "GoldConsumption", v.GoldConsumption);
}

inline void from_json(const nlohmann::json& j, Level_BodyItem& v) {
  RequireObject(j);
  ReadField(j, "Level", v.Level);
  ReadField(j, "PerFrameTurnAngle_SingleWheel", v.PerFrameTurnAngle_SingleWheel);
  ReadField(j, "PerFrameTurnAngle_FloatAir", v.PerFrameTurnAngle_FloatAir);
  ReadField(j, "PerFrameTurnAngle_Unusual", v.PerFrameTurnAngle_Unusual);
  ReadField(j, "Per", v.Per);
  ReadField(j, "GoldConsumption", v.GoldConsumption);
}

inline void from_json(const nlohmann::json& j, Level_TurbineItem& v) {
  RequireObject(j);
  ReadField(j, "Level", v.Level);
  ReadField(j, "NitrogenDurationTime", v.NitrogenDurationTime);
  ReadField(j, "NitrogenMaxTroque", v.NitrogenMaxTroque);
  ReadField(j, "GoldConsumption", v.GoldConsumption);
}

// An error inside a part's row gets the list's name in front, such as Level_Hang.HP, because the
// outer ReadField adds its own key.
inline void from_json(const nlohmann::json& j, PlayerCarData& v) {
  RequireObject(j);
  ReadField(j, "CarID", v.CarID);
  ReadField(j, "CarName", v.CarName);
  ReadField(j, "CarWeight", v.CarWeight);
  ReadField(j, "DamageReduction_CarHead", v.DamageReduction_CarHead);
  ReadField(j, "DamageReduction_CarTop", v.DamageReduction_CarTop);
  ReadField(j, "DamageReduction_CarTail", v.DamageReduction_CarTail);
  ReadField(j, "Level_Engine", v.Level_Engine);
  ReadField(j, "Level_Hang", v.Level_Hang);
  ReadField(j, "Level_Body", v.Level_Body);
  ReadField(j, "Level_Turbine", v.Level_Turbine);
}

}  // namespace GameCode
