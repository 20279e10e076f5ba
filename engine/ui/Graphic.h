#pragma once
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SignatureHash.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/Watched.h"

namespace Engine {

class Canvas;
class RectTransform;
class Sprite;

// Something drawn in a UI rectangle. Drawn in hierarchy order under its canvas (later
// siblings on top); hit by pointers when raycastTarget is set.
class Graphic : public Behaviour {
 protected:
  // Marked by every change of what the graphic draws from (declared before the fields).
  ChangeStamp stamp_;

 public:
  Watched<Color> color{stamp_, Color::white()};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The root canvas above, or null.
  Canvas* canvas() const;

  // A multiplier on top of color that selectables' colour transitions set; not saved.
  Color tint() const { return tint_; }
  void SetTint(Color tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    stamp_.Mark();
  }
  // Only the colour's opacity (fades).
  void SetAlpha(float a) {
    Color c = color;
    c.a = a;
    color = c;
  }
  // Counts the changes of the graphic's own inputs (fields, tint).
  std::uint64_t changeVersion() const { return stamp_.version(); }

  // Builds the mesh in the rect's local space. The default is a solid rectangle.
  virtual void PopulateMesh(UIMesh& mesh, const UIDrawContext& context);
  // Adds every input of PopulateMesh beyond the rect, its place on screen and the draw
  // context, so that an unchanged graphic is drawn from its last mesh. False: its inputs
  // are not known (a subclass that does not say), and it is built every frame.
  virtual bool AddMeshSignature(SignatureHash& hash) const;
  // Whether a point in the rect's local space hits this graphic.
  virtual bool Raycast(Vector2 localPoint) const;

  void Describe(Fields& fields) override;

 protected:
  // Whether every input of PopulateMesh is a watched field (or the tint), so that an
  // unchanged version means an unchanged mesh. A subclass with inputs of its own says
  // false (the default for subclasses) and is signed by AddMeshSignature instead.
  virtual bool WatchesAllInputs() const { return typeid(*this) == typeid(Graphic); }
  // What may change under a graphic without a write: a sprite's textures. Null when none.
  virtual Ref<Sprite> DrawnSprite() const;
  // Whether PopulateMesh reads nothing of where the rect is on screen (only its rect, the
  // draw context and the signed inputs), so a graphic that only moved is placed again
  // from its last local mesh. A subclass that says nothing is built again.
  virtual bool MeshIgnoresPlace() const { return typeid(*this) == typeid(Graphic); }

 private:
  Color tint_ = Color::white();

  // The last mesh as drawn, in window pixels, and what it was made from.
  friend class UIRenderer;
  struct DrawnMesh {
    std::uint64_t signature = 0;  // of the inputs, place and context it was made for
    bool valid = false;
    TextureId texture = 0;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    // The same mesh in the rect's local space, after the modifiers, and what it was made
    // from beyond the place, opacity and window height.
    bool localValid = false;
    std::uint64_t localSignature = 0;
    bool pixelSnap = false;
    int snapVertex = 0;
    std::vector<UIVertex> local;
  };
  DrawnMesh drawn_;
};

}  // namespace Engine
