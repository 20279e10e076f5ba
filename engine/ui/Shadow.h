#pragma once
#include <initializer_list>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Watched.h"

namespace Engine {

// Draws a copy of its graphic behind it, offset and in one colour: readable text over
// the game, lifted panels.
class Shadow : public Behaviour, public IMeshModifier {
 protected:
  ChangeStamp stamp_;

 public:
  Watched<Color> effectColor{stamp_, Color{0, 0, 0, 0.5f}};
  // Canvas units; y up.
  Watched<Vector2> effectDistance{stamp_, Vector2{1, -1}};
  // The copy's opacity follows the graphic's (fades take the shadow along).
  Watched<bool> useGraphicAlpha{stamp_, true};

  // Its own and an outline's; a subclass with fields of its own is signed instead.
  const ChangeStamp* changeStamp() const override;

  void ModifyMesh(UIMesh& mesh) override;
  bool AddMeshSignature(SignatureHash& hash) const override;
  void Describe(Fields& fields) override;

 protected:
  // Puts tinted copies of the mesh, one per offset, behind it.
  void AddCopies(UIMesh& mesh, std::initializer_list<Vector2> offsets) const;
};

}  // namespace Engine
