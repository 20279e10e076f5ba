/*
 * Registers the collision-exit relay as a component under its name string.
 */
#include "framework/CommonColliderExit2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderExit2D, "GameCore.CommonColliderExit2D");

}  // namespace GameCore
