#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Scene;

// Idle shatter fragments of one scene, kept inactive under a holder object of that
// scene, so they go when the scene goes. A fragment is an object with a body, a polygon
// collider and a sprite renderer; whoever takes one sets all three.
class FragmentPool final : public Component {
 public:
  // The pool of `scene`, made on first use.
  static FragmentPool* For(Scene* scene);
  static constexpr const char* kHolderName = "ShatterFragments";

  // An inactive fragment under the holder.
  GameObject* Take();
  // Back to the idle list: inactive, at rest. Null and repeated returns are ignored.
  void Return(GameObject* fragment);

  size_t IdleCount() const;
  // Fragments this pool has made so far; reuse keeps it flat.
  size_t MadeCount() const { return made_; }

 private:
  std::vector<Ref<GameObject>> idle_;
  size_t made_ = 0;
};

}  // namespace Engine
