#pragma once
#include "engine/core/DataAsset.h"

namespace GameCore {

// The resource front's settings; it has no fields yet.
class ResConfig : public Engine::DataAsset {};

}  // namespace GameCore
