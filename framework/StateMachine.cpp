/*
 * Owns one node per state class and moves between them by class name. Nodes are added first, Run
 * enters the starting one, and ChangeState then pairs each exit with an enter while Update drives
 * whichever node is current.
 */
#include "framework/StateMachine.h"

#include <stdexcept>

#include "framework/Message.h"

namespace GameCore {

bool StateMachine::AddNode(std::unique_ptr<IStateNode> node) {
  if (!node) throw std::runtime_error("添加空状态节点,请检查");
  std::string name = FullTypeName(*node);
  if (_nodes.count(name)) {
    Message::Error("状态类型" + name + "已经存在,添加失败");
    return false;
  }
  // Runs before the node is stored, so it cannot yet be found by name from its own OnCreate.
  node->OnCreate(this);
  _nodes.emplace(std::move(name), std::move(node));
  return true;
}

void StateMachine::Run(const std::string& name) {
  auto it = _nodes.find(name);
  _curNode = it == _nodes.end() ? nullptr : it->second.get();
  _preNode = _curNode;
  if (!_curNode) throw std::runtime_error("切换状态节点" + name + "错误,请检查");
  _curNode->OnEnter();
}

void StateMachine::ChangeState(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("参数" + name + "为空，请检查");
  auto it = _nodes.find(name);
  if (it == _nodes.end()) {
    Message::Error("切换到状态" + name + "失败，当前状态机中不存在该状态");
    return;
  }
  // During OnExit the previous and current nodes are both the one being left; by OnEnter the
  // current one is already the new state.
  _preNode = _curNode;
  // Before Run there is nothing to leave.
  if (_curNode) _curNode->OnExit();
  _curNode = it->second.get();
  _curNode->OnEnter();
}

void StateMachine::Update() {
  if (_curNode) _curNode->OnUpdate();
}

std::string StateMachine::CurrentNodeDescribe() const { return _curNode ? _curNode->Describe() : std::string(); }

}  // namespace GameCore
