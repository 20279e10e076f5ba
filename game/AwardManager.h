#pragma once
#include "engine/core/Behaviour.h"

namespace GameCore {

// An empty component, kept so that templates naming it still load.
class AwardManager : public Engine::Behaviour {};

}  // namespace GameCore
