#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Message.h"
#include "framework/TypeName.h"

namespace GameCore {

// A single-instance component. The latest one to wake registers itself; the accessor
// makes one on a new object when there is none.
template <class T>
class MonoBaseSington : public Engine::Behaviour {
 public:
  static T* Instance() {
    if (!instance) {
      Message::Log("初始化不销毁的管理器:" + FullTypeName<T>());
      Engine::GameObject* go = Engine::GameObject::Create(ShortTypeName<T>());
      T* component = go->AddComponent<T>();
      instance = component;
    }
    return instance.get();
  }
  // The registered instance, or null; never creates one.
  static T* Existing() { return instance.get(); }

  void Init() {
    if (isInitial) return;
    InitLogic();
    isInitial = true;
  }
  virtual void Dispose() { instance = nullptr; }
  bool IsInitial() const { return isInitial; }

  // Subclasses that override Awake call this first.
  void Awake() override { instance = static_cast<T*>(this); }

 protected:
  virtual void InitLogic() {}

  bool isInitial = false;

 private:
  static inline Engine::Ref<T> instance;
};

}  // namespace GameCore
