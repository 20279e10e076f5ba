#include "framework/CommonColliderExit2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderExit2D, "GameCore.CommonColliderExit2D");

void CommonColliderExit2D::OnCollisionExit2D(const Engine::Collision2D& collision) {
  Engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
  ContactRelay::Forward<const Engine::Collision2D&>(_colliderMask, other, _colliderExit2DEvent, OnColliderExit2DEvent,
                                                    collision);
}

void CommonColliderExit2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_colliderMask", _colliderMask);
  fields("_colliderExit2DEvent", _colliderExit2DEvent);
}

}  // namespace GameCore
