#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace TestSupport {

// The scene's main camera, looking from `at` with half a view `orthographicSize` high.
inline Engine::Camera* MakeMainCamera(Engine::Vector3 at, float orthographicSize) {
  auto* go = Engine::GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition(at);
  auto* camera = go->AddComponent<Engine::Camera>();
  camera->orthographicSize = orthographicSize;
  return camera;
}

}  // namespace TestSupport
