/*
 * Reads a layer mask from either file form, and passes it through as a number in other cases.
 */
#include "framework/ContactRelay.h"

#include <string>

#include "framework/Message.h"

namespace GameCore {

void ContactRelay::DescribeMask(Engine::Fields& fields, const char* name, Engine::LayerMask& mask) {
  unsigned int bits = mask.value();
  auto& data = fields.data();
  if (fields.reading() && data.contains(name) && data[name].is_array()) {
    // A list replaces the old mask: names on layers 3 and 5 give 8 | 32 = 40, and an empty list
    // gives 0.
    bits = 0;
    for (const auto& layerName : data[name]) {
      int layer = layerName.is_string() ? Engine::LayerMask::NameToLayer(layerName.get<std::string>()) : -1;
      if (layer < 0) {
        Message::Warning(fields.context().Source() + ": " + name + " names an unknown layer " + layerName.dump());
        continue;
      }
      bits |= 1u << layer;
    }
    mask = Engine::LayerMask(bits);
    return;
  }
  fields(name, bits);
  if (fields.reading()) mask = Engine::LayerMask(bits);
}

}  // namespace GameCore
