/*
 * Answers a component's name and tag queries from its game object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Component::~Component() = default;

// gameObject_ starts null and must be set before these calls.
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace Engine
