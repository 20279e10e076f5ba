#pragma once
#include "engine/core/Behaviour.h"

namespace GameCore {

// A place holder of the locator; it has no behaviour of its own.
class TreasureBoxManager : public Engine::Behaviour {};

}  // namespace GameCore
