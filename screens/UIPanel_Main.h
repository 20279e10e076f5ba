#pragma once
#include "ui/UIBasePanel.h"

namespace GameCode {

// The main menu.
class UIPanel_Main : public GameCore::UIBasePanel {};

}  // namespace GameCode
