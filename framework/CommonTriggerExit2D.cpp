#include "framework/CommonTriggerExit2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/ContactRelay.h"

namespace GameCore {

REGISTER_COMPONENT(CommonTriggerExit2D, "GameCore.CommonTriggerExit2D");

void CommonTriggerExit2D::OnTriggerExit2D(Engine::Collider2D& other) {
  ContactRelay::Forward<Engine::Collider2D&>(_triggerMask, other.gameObject(), _onTriggerExit2DEvent,
                                             OnTriggerExit2DEvent, other);
}

void CommonTriggerExit2D::Describe(Engine::Fields& fields) {
  Behaviour::Describe(fields);
  ContactRelay::DescribeMask(fields, "_triggerMask", _triggerMask);
  fields("_onTriggerExit2DEvent", _onTriggerExit2DEvent);
}

}  // namespace GameCore
