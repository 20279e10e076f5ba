#pragma once
#include "engine/ui/UIMesh.h"

namespace Engine {

// A component beside a graphic that changes its mesh before it is drawn (shadows, outlines).
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(UIMesh& mesh) = 0;
};

}  // namespace Engine
