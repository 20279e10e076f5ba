/*
 * Saves and loads a LayoutElement's settings and lets layouts know when loading may have changed
 * them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Engine {

REGISTER_COMPONENT(LayoutElement, "Engine.LayoutElement");

void LayoutElement::Describe(Fields& fields) {
  Behaviour::Describe(fields);
  fields("ignoreLayout", ignoreLayout_)("minWidth", minWidth_)("minHeight", minHeight_)(
      "preferredWidth", preferredWidth_)("preferredHeight", preferredHeight_)("flexibleWidth", flexibleWidth_)(
      "flexibleHeight", flexibleHeight_)("layoutPriority", layoutPriority_);
  // Loading fills the fields directly, past Set, so the clock has to be moved here.
  if (!fields.writing()) LayoutRebuilder::ElementsChanged();
}

}  // namespace Engine
