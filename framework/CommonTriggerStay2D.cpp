#include "framework/CommonTriggerStay2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerStay2D, "GameCore.CommonTriggerStay2D");

void CommonTriggerStay2D::OnTriggerStay2D(Engine::Collider2D& other) {
  ContactRelay::Forward<Engine::Collider2D&>(_triggerMask, other.gameObject(), _onTriggerStay2DEvent,
                                             OnTriggerStayEvent, other);
}

void CommonTriggerStay2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_triggerMask", _triggerMask);
  fields("_onTriggerStay2DEvent", _onTriggerStay2DEvent);
}

}  // namespace GameCore
