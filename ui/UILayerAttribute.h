#pragma once
#include "ui/UILayer.h"

namespace GameCore {

// The layer a panel class declares for itself when it registers (REGISTER_UI_PANEL).
// The panel configuration names the layer actually used; this records which one it
// is meant to name.
struct UILayerAttribute {
  UILayerAttribute(UILayer layer) : layer(layer) {}  // NOLINT: written as a bare layer
  UILayer layer;
};

}  // namespace GameCore
