#include "framework/CommonColliderStay2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonColliderStay2D, "GameCore.CommonColliderStay2D");

void CommonColliderStay2D::OnCollisionStay2D(const Engine::Collision2D& collision) {
  Engine::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
  ContactRelay::Forward<const Engine::Collision2D&>(_colliderMask, other, _colliderStay2DEvent, OnColliderStay2DEvent,
                                                    collision);
}

void CommonColliderStay2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_colliderMask", _colliderMask);
  fields("_colliderStay2DEvent", _colliderStay2DEvent);
}

}  // namespace GameCore
