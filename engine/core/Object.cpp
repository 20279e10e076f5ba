/*
 * Numbers objects from 1 upward and clears their shared life token on destruction.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(g_nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace Engine
