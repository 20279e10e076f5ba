#pragma once
#include "engine/ui/Shadow.h"

namespace Engine {

// Four shadows around the graphic: an outline for text over busy backgrounds.
class Outline : public Shadow {
 public:
  void ModifyMesh(UIMesh& mesh) override;
};

}  // namespace Engine
