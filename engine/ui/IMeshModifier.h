#pragma once
#include "engine/ui/SignatureHash.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/Watched.h"

namespace Engine {

// A component beside a graphic that changes its mesh before it is drawn (shadows, outlines).
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(UIMesh& mesh) = 0;
  // Adds every input of ModifyMesh, so an unchanged graphic keeps its last mesh. False
  // (the default): its inputs are not known, and the graphic is rebuilt every frame.
  virtual bool AddMeshSignature(SignatureHash& hash) const { return false; }
  // The stamp its watched fields mark, when every input of ModifyMesh is one; null (the
  // default): it is asked for its signature every frame instead.
  virtual const ChangeStamp* changeStamp() const { return nullptr; }
};

}  // namespace Engine
