#pragma once
#include "ui/UIBasePanel.h"

namespace GameCode {

// The level and endless map selection.
class UPanel_SelectLv : public GameCore::UIBasePanel {};

}  // namespace GameCode
