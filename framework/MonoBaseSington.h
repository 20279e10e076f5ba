#pragma once
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Message.h"

namespace GameCore {

// A single-instance component. The latest one to wake registers itself; the accessor
// makes one on a new object when there is none.
template <class T>
class MonoBaseSington : public Engine::Behaviour {
 public:
  static T* Instance() {
    if (!instance) {
      Message::Log("初始化不销毁的管理器:" + FullTypeName());
      Engine::GameObject* go = Engine::GameObject::Create(ShortTypeName());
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

  static std::string FullTypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    // The game's type names read with dots.
    for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos))
      name.replace(pos, 2, ".");
    return name;
  }
  static std::string ShortTypeName() {
    std::string full = FullTypeName();
    auto dot = full.find_last_of('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
  }

 private:
  static inline Engine::Ref<T> instance;
};

}  // namespace GameCore
