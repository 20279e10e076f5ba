/*
 * Copies one car's figures from the data manager into plain members, so that other components read
 * them without a table lookup. The copy is made in Awake and keyed by CarID, which has to be set
 * by then. Later changes to the id or the tables don't reach the copied values, and whoever reads
 * them before this Awake gets 0.
 */
#include "vehicle/PlayerCarInfo.h"

#include "config/PlayerCarDataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/Game.h"
#include "vehicle/PlayerManager.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarInfo, "GameCode.PlayerCarInfo");

void PlayerCarInfo::Awake() {
  PlayerManager* manager = GameCore::Game::PlayerManager();
  // A manager whose tables aren't there is treated like a missing manager: the members keep their
  // zeros, HP included.
  if (!manager || !manager->AllCarDataManager()) return;
  const PlayerCarDataManager& data = *manager->AllCarDataManager();
  // In table order: a missing entry stops the filling where it is met.
  _carWeight = static_cast<float>(data.Get_CarWeight(CarID));
  // The three zone figures are factors on crash energy in PlayerCarHarmController: 0 makes a zone
  // harmless, and 0.5 turns half of the energy into lost HP.
  _damageReduction_CarHead = static_cast<float>(data.Get_DamageReduction_CarHead(CarID));
  _damageReduction_CarTop = static_cast<float>(data.Get_DamageReduction_CarTop(CarID));
  _damageReduction_CarTail = static_cast<float>(data.Get_DamageReduction_CarTail(CarID));
  _maxForwardMotorSpeed = static_cast<float>(data.Get_Engine_MaxForwardMotorSpeed(CarID));
  _maxForwardDrivingForce = static_cast<float>(data.Get_Engine_MaxForwardDrivingForce(CarID));
  _perFrameForwardDrivingForce = static_cast<float>(data.Get_Engine_PerFrameForwardDrivingForce(CarID));
  _perFrameForwardBrakingForce = static_cast<float>(data.Get_Engine_PerFrameForwardBrakingForce(CarID));
  _maxBackMotorSpeed = static_cast<float>(data.Get_Engine_MaxBackMotorSpeed(CarID));
  _maxBackDrivingForce = static_cast<float>(data.Get_Engine_MaxBackDrivingForce(CarID));
  _perFrameBackDrivingForce = static_cast<float>(data.Get_Engine_PerFrameBackDrivingForce(CarID));
  _perFrameBackBrakingForce = static_cast<float>(data.Get_Engine_PerFrameBackBrakingForce(CarID));
  _floatAirUpwardForce = static_cast<float>(data.Get_FloatAirUpwardForce(CarID));
  // This stays the starting HP. The harm controller copies it into a float of its own and
  // subtracts losses there.
  _hp = data.Get_Hp(CarID);
  _perFrameTurnAngle_SingleWheel = static_cast<float>(data.Get_PerFrameTurnAngle_SingleWheel(CarID));
  _perFrameTurnAngle_FloatAir = static_cast<float>(data.Get_PerFrameTurnAngle_FloatAir(CarID));
  _perFrameTurnAngle_Unusual = static_cast<float>(data.Get_PerFrameTurnAngle_Unusual(CarID));
  _nitrogenDurationTime = static_cast<float>(data.Get_NitrogenDurationTime(CarID));
  _nitrogenMaxTroque = static_cast<float>(data.Get_NitrogenMaxTroque(CarID));
}

void PlayerCarInfo::Describe(Engine::Fields& fields) {
  Component::Describe(fields);
  // Only the id and the centre of mass are described as fields; the table figures come from Awake.
  fields("CarID", CarID)("_centerMassPos", _centerMassPos);
}

}  // namespace GameCode
