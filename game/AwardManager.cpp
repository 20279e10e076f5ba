/*
 * Registers the AwardManager class with the component registry as "GameCore.AwardManager".
 */
#include "game/AwardManager.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(AwardManager, "GameCore.AwardManager");

}  // namespace GameCore
