/*
 * Registers the empty component under its full name, "GameCore.TreasureBoxManager".
 */
#include "game/TreasureBoxManager.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(TreasureBoxManager, "GameCore.TreasureBoxManager");

}  // namespace GameCore
