/*
 * Lends out fragment objects and takes them back, so that repeated shattering reuses them. For
 * finds or makes the scene's pool, Take removes a fragment from the idle list, and Return puts it
 * back; a lent fragment is not tracked in between.
 */
#include "engine/physics/FragmentPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

// Both the name and the component must match. A holder being destroyed is passed over, and a new
// one made.
FragmentPool* FragmentPool::For(Scene* scene) {
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (root->name() == kHolderName && !root->isDestroying())
      if (auto* pool = root->GetComponent<FragmentPool>()) return pool;
  GameObject* holder = GameObject::Create(kHolderName);
  holder->SetSceneRecursive(scene);
  return holder->AddComponent<FragmentPool>();
}

GameObject* FragmentPool::Take() {
  // The last one returned goes first. Entries that died while idle are dropped on the way.
  while (!idle_.empty()) {
    GameObject* fragment = idle_.back().get();
    idle_.pop_back();
    if (fragment && !fragment->isDestroying()) return fragment;
  }
  GameObject* fragment = GameObject::Create("Fragment");
  fragment->SetActive(false);
  fragment->transform()->SetParent(transform(), false);
  fragment->AddComponent<Rigidbody2D>();
  fragment->AddComponent<PolygonCollider2D>();
  fragment->AddComponent<SpriteRenderer>();
  ++made_;
  return fragment;
}

void FragmentPool::Return(GameObject* fragment) {
  if (!fragment || fragment->isDestroying()) return;
  // A fragment listed twice would be handed to two takers.
  if (std::any_of(idle_.begin(), idle_.end(), [fragment](const Ref<GameObject>& r) { return r.get() == fragment; }))
    return;
  fragment->SetActive(false);
  if (fragment->transform()->parent() != transform()) fragment->transform()->SetParent(transform(), true);
  // Otherwise the next taker would inherit the old motion.
  if (auto* body = fragment->GetComponent<Rigidbody2D>()) {
    body->SetVelocity({});
    body->SetAngularVelocity(0);
  }
  idle_.push_back(fragment);
}

size_t FragmentPool::IdleCount() const {
  return static_cast<size_t>(std::count_if(idle_.begin(), idle_.end(), [](const Ref<GameObject>& r) { return bool(r); }));
}

}  // namespace Engine
