#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "framework/IStateNode.h"
#include "framework/TypeName.h"

namespace GameCore {

// A small finite-state machine. States are kept by the full name of their class, one
// per class, created once and reused on every visit. The owner calls Update each frame.
class StateMachine {
 public:
  explicit StateMachine(Engine::Object* owner) : _owner(owner) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Makes a T and adds it; returns it, or null when a T was already there.
  template <class T>
  T* AddNode() {
    auto node = std::make_unique<T>();
    T* raw = node.get();
    return AddNode(std::move(node)) ? raw : nullptr;
  }
  // Throws std::runtime_error for a null node; a second state of the same class is
  // logged and dropped. Returns whether the node was added.
  bool AddNode(std::unique_ptr<IStateNode> node);

  // Makes the named state current for the first time; throws std::runtime_error when
  // there is none by that name.
  template <class T>
  void Run() {
    Run(NameOf<T>());
  }
  void Run(const std::string& name);

  // Exits the current state and enters the named one, at once, even when it is the
  // current one. An unknown name is logged and changes nothing; an empty one throws
  // std::invalid_argument.
  template <class T>
  void ChangeState() {
    ChangeState(NameOf<T>());
  }
  void ChangeState(const std::string& name);

  void Update();

  Engine::Object* Owner() const { return _owner; }
  IStateNode* CurrentNode() const { return _curNode; }
  IStateNode* previousNode() const { return _preNode; }
  // Empty while no state is current.
  std::string CurrentNodeDescribe() const;

 private:
  // Worked out once per state class: states change many times a run.
  template <class T>
  static const std::string& NameOf() {
    static const std::string name = FullTypeName<T>();
    return name;
  }

  std::unordered_map<std::string, std::unique_ptr<IStateNode>> _nodes;
  IStateNode* _curNode = nullptr;
  IStateNode* _preNode = nullptr;
  Engine::Object* const _owner;
};

}  // namespace GameCore
