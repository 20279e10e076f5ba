/*
 * Registers the resource manager and its settings asset by name; initialisation keeps the
 * manager's object across scene loads and loads the settings.
 */
#include "framework/ResManager.h"

#include "engine/core/ComponentRegistry.h"

namespace GameCore {

REGISTER_COMPONENT(ResManager, "GameCore.ResManager");
REGISTER_ASSET(ResConfig, "GameCore.ResConfig");

void ResManager::InitLogic() {
  Engine::DontDestroyOnLoad(gameObject());
  _config = Engine::Resources::Load<ResConfig>("ResConfig");
}

}  // namespace GameCore
