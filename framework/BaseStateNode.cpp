/*
 * Keeps the machine passed to OnCreate for derived states, which see null until then.
 */
#include "framework/BaseStateNode.h"

#include "framework/TypeName.h"

namespace GameCore {

std::string BaseStateNode::Describe() const { return ShortTypeName(*this) + "状态"; }

void BaseStateNode::OnCreate(StateMachine* machine) { this->machine = machine; }

}  // namespace GameCore
