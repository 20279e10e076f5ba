#pragma once
#include "ui/UIBasePanel.h"

namespace GameCode {

// The battle HUD shown while a level is played.
class UIPanel_Battle : public GameCore::UIBasePanel {};

}  // namespace GameCode
