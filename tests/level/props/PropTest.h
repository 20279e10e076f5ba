#pragma once
#include <string>

#include "creatures/BaseProp.h"
#include "creatures/MascotController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics2D.h"
#include "tests/level/LevelTest.h"

namespace TestSupport {

// The first level cleared of its own coins and props, with props from their templates
// dropped on its flat start.
class PropTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
    for (const auto& object : Engine::Runtime::Get().objects()) {
      Engine::GameObject* go = object.get();
      if (go && go->IsLive() && (go->GetComponent<GameCode::BaseProp>() && !go->GetComponent<GameCode::MascotController>()))
        Engine::Destroy(go);
    }
    Frames(1);
  }
  // A copy of the template `path` with its origin at (x, y), in the level scene.
  static Engine::GameObject* Place(const std::string& path, float x, float y) {
    Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(path);
    EXPECT_NE(prefab, nullptr) << path;
    if (!prefab) return nullptr;
    return Engine::Instantiate(*prefab, Engine::Vector3{x, y, 0}, Engine::Quaternion::identity());
  }
  template <class T>
  static T* PlaceWith(const std::string& path, float x, float y) {
    Engine::GameObject* go = Place(path, x, y);
    return go ? go->GetComponentInChildren<T>() : nullptr;
  }
  static float GroundAt(float x) {
    Engine::RaycastHit2D hit =
        Engine::Physics2D::Raycast({x, 30}, {0, -1}, 100, Engine::LayerMask::GetMask({"Ground"}));
    return hit ? hit.point.y : -1000;
  }
  static float CarY() { return Car()->transform()->position().y; }
};

}  // namespace TestSupport
