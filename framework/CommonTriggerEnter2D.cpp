#include "framework/CommonTriggerEnter2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerEnter2D, "GameCore.CommonTriggerEnter2D");

void CommonTriggerEnter2D::OnTriggerEnter2D(Engine::Collider2D& other) {
  ContactRelay::Forward<Engine::Collider2D&>(_triggerMask, other.gameObject(), _onTriggerEnter2DEvent,
                                             OnTriggerEnter2DEvent, other);
}

void CommonTriggerEnter2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_triggerMask", _triggerMask);
  fields("_onTriggerEnter2DEvent", _onTriggerEnter2DEvent);
}

}  // namespace GameCore
