#pragma once
#include <string>

#include "engine/core/Resources.h"
#include "framework/MonoBaseSington.h"
#include "framework/ResConfig.h"

namespace GameCore {

// The resource front: synchronous loads from the built-in resources.
class ResManager : public MonoBaseSington<ResManager> {
 public:
  // Null when there is no such resource.
  template <class T>
  T* SyncLoadAsset(const std::string& path) {
    return Engine::Resources::Load<T>(path);
  }
  const ResConfig* config() const { return _config; }

 protected:
  void InitLogic() override;

 private:
  ResConfig* _config = nullptr;
};

}  // namespace GameCore
