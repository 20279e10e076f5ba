#pragma once
#include "framework/SceneEvent.h"

namespace GameCore {

// The wired event of CommonTriggerEnter2D.
class OnTriggerEnter2DEvent : public SceneEvent {};

}  // namespace GameCore
