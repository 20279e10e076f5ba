/*
 * Builds a pool per effect kind from the templates in the game data, then lends effects out and
 * takes them back. Play takes an effect, places it, hands it this manager as its owner and starts
 * it; the effect later comes back through Recycle. Without game data there are no pools, and Play
 * returns null.
 */
#include "audio/EffectManager.h"

#include "audio/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/GameData.h"

namespace GameCode {

void EffectManager::Init() {
  SingletonTemplate::Init();
  Engine::GameObject* root = Engine::GameObject::Create("EffectManager");
  // The root is the pools' parent, so it has to outlive scene changes.
  Engine::DontDestroyOnLoad(root);
  _root = root;
  GameCore::GameData* data = GameCore::Game::GameData();
  if (!data) return;
  for (const Engine::Ref<Engine::GameObject>& fx : data->EffectList) {
    EffectController* controller = fx ? fx->GetComponent<EffectController>() : nullptr;
    if (!controller || _allFxPool.count(controller->Mode())) continue;  // the first of a mode wins
    _allFxPool[controller->Mode()] =
        std::make_unique<GameCore::ObjPool<EffectController>>(controller, 0, root->transform());
  }
}

size_t EffectManager::IdleCount(EffectMode mode) const {
  auto it = _allFxPool.find(mode);
  return it == _allFxPool.end() ? 0 : it->second->IdleCount();
}

EffectController* EffectManager::Take(EffectMode mode) {
  auto it = _allFxPool.find(mode);
  if (it == _allFxPool.end()) return nullptr;
  return it->second->RquestObj();
}

EffectController* EffectManager::Play(EffectMode mode, Engine::Vector3 position) {
  EffectController* fx = Take(mode);
  if (!fx) return nullptr;
  fx->transform()->SetPosition(position);
  fx->Init(this);
  fx->Play();
  return fx;
}

EffectController* EffectManager::Play(EffectMode mode, Engine::Transform* parent, bool isNormal) {
  EffectController* fx = Take(mode);
  if (!fx) return nullptr;
  fx->transform()->SetParent(parent, true);
  // isNormal puts the effect at its parent's origin with no Z rotation; otherwise its placement is
  // not touched after the parenting.
  if (isNormal) {
    fx->transform()->SetLocalPosition({0, 0, 0});
    fx->transform()->SetLocalEulerZ(0);
  }
  fx->Init(this);
  fx->Play();
  return fx;
}

void EffectManager::Recycle(EffectMode mode, EffectController* controller) {
  auto it = _allFxPool.find(mode);
  // An effect hidden because its object is being destroyed must not enter the pool, where a later
  // Play would pick it up.
  if (it == _allFxPool.end() || !controller || controller->gameObject()->isDestroying()) return;
  controller->Reset();
  it->second->RecycleObj(controller);
}

}  // namespace GameCode
