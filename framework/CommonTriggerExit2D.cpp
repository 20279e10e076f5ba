/*
 * Registers the trigger-exit relay as a component under its name string.
 */
#include "framework/CommonTriggerExit2D.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerExit2D, "GameCore.CommonTriggerExit2D");

}  // namespace GameCore
