#include "framework/CommonColliderEnter2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderEnter2D, "GameCore.CommonColliderEnter2D");

void CommonColliderEnter2D::OnCollisionEnter2D(const Engine::Collision2D& collision) {
  Engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
  ContactRelay::Forward<const Engine::Collision2D&>(_colliderMask, other, _colliderEnter2DEvent, OnColliderEnter2DEvent,
                                                    collision);
}

void CommonColliderEnter2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_colliderMask", _colliderMask);
  fields("_colliderEnter2DEvent", _colliderEnter2DEvent);
}

}  // namespace GameCore
