// Template members of GameObject and Component that need both GameObject and
// Transform complete. Included from both headers; the body is read once, by whichever
// of them completes second.
#if defined(TR_GAMEOBJECT_DEFINED) && defined(TR_TRANSFORM_DEFINED) && !defined(TR_GAMEOBJECT_INLINE_DONE)
#define TR_GAMEOBJECT_INLINE_DONE

namespace Engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (int i = 0; i < transform_->childCount(); ++i) {
    auto sub = transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Instantiate(const T& original, Transform* parent) {
  const GameObject* source = original.gameObject();
  GameObject* copy = Instantiate(*source, parent);
  if (!copy) return nullptr;
  // The copy's component at the same index is the counterpart of `original`.
  const auto& from = source->components();
  for (size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
    if (from[i].get() == &original) return dynamic_cast<T*>(copy->components()[i].get());
  return copy->GetComponent<T>();
}

// Component's lookups, defined here where GameObject is complete.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace Engine
#endif
