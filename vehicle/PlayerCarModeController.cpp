/*
 * Keeps references to the two wheel models and to the car controller, which is looked up among the
 * parents in Awake and is empty before that; the getters return null for an empty reference.
 */
#include "vehicle/PlayerCarModeController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "vehicle/PlayerCarController.h"

namespace GameCode {

REGISTER_COMPONENT(PlayerCarModeController, "GameCode.PlayerCarModeController");

void PlayerCarModeController::Awake() { _controller = GetComponentInParent<PlayerCarController>(); }

void PlayerCarModeController::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  fields("_fWheelMode", _fWheelMode)("_bWheelMode", _bWheelMode);
}

}  // namespace GameCode
