#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/FragmentCutter.h"

namespace Engine {

class Collider2D;
class GameObject;
class SpriteRenderer;

// Shatters its object's sprite: the outline (the box or polygon collider, else the
// sprite's rectangle) is cut into Voronoi cells, each a body of its own carrying the
// sprite's art inside it. Fragments come from the scene's FragmentPool and go back to
// it `clearTime` seconds after the break, when the object itself is destroyed.
class Explodable final : public Behaviour {
 public:
  // Seconds the fragments live before they are cleared away.
  int clearTime = 3;
  // Cutting when it breaks, if nothing was prepared.
  bool allowRuntimeFragmentation = true;
  // Pieces to aim for, and the seed of their layout.
  int fragmentCount = 8;
  int seed = 1;
  // The layer of the fragments (its physics and what it touches).
  int fragmentLayer = 0;
  // The fragments' mass together; 0: the object's body's mass (1 without one).
  float fragmentMass = 0;
  // Cuts before the first frame, so that the break itself only sets pieces loose.
  bool prepareOnStart = false;

  // Cuts now and holds the pieces, hidden, until Explode.
  void GenerateFragments();
  // Sets the fragments loose where the object stands, moving as it moved; hides the
  // sprite, switches the collider off and starts the clean-up. Returns how many pieces
  // flew: 0 when there was nothing to cut, and then nothing changes.
  int Explode();
  // Returns the fragments to the pool.
  void DeleteFragments();

  const std::vector<Ref<GameObject>>& fragments() const { return fragments_; }
  bool exploded() const { return exploded_; }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(Fields& fields) override;

 private:
  struct CutKey;
  void FindParts();
  std::vector<Vector2> Outline() const;
  Routine ClearRoutine(float seconds);

  Ref<SpriteRenderer> _renderer;
  Ref<Collider2D> _collider;
  std::vector<Ref<GameObject>> fragments_;
  // The piece each held fragment is, in the object's own (scaled) space.
  std::vector<Vector2> centroids_;
  bool exploded_ = false;
};

}  // namespace Engine
