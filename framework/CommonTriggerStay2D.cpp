/*
 * Registers the trigger-stay relay as a component under its name string.
 */
#include "framework/CommonTriggerStay2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerStay2D, "GameCore.CommonTriggerStay2D");

}  // namespace GameCore
