/*
 * Registers ZoneFlags and its methods under the names that the test prefabs use, so that JSON can
 * create the component and wire events to it.
 */
#include "ZoneFlags.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/SceneEventMethods.h"

namespace RelayTests {

REGISTER_COMPONENT(ZoneFlags, "RelayTests.ZoneFlags");
REGISTER_EVENT_METHOD(ZoneFlags, "RelayTests.ZoneFlags", SetGrounded);
REGISTER_EVENT_METHOD(ZoneFlags, "RelayTests.ZoneFlags", Ping);
REGISTER_EVENT_METHOD(ZoneFlags, "RelayTests.ZoneFlags", Hurt);
REGISTER_EVENT_METHOD(ZoneFlags, "RelayTests.ZoneFlags", Say);
REGISTER_EVENT_METHOD(ZoneFlags, "RelayTests.ZoneFlags", Rewire);

}  // namespace RelayTests
