// What every first-chapter level scene holds, as the designer's file describes it: a
// ground smoothed from its control points, with a collider on the same line; a spawn
// point on the ground; a visible finish flag; walls at both ends of the road.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/GroundShape.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/level/LevelTest.h"

namespace {

class LevelSceneTest : public TestSupport::LevelTest, public ::testing::WithParamInterface<int> {
 protected:
  static std::string SceneName(int id) {
    std::string n = std::to_string(id + 1);
    return "Level_" + std::string(n.size() < 2 ? "0" : "") + n;
  }
  static float GroundBelow(float x, float y = 60) {
    Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({x, y}, {0, -1}, 200, Engine::LayerMask::GetMask({"Ground"}));
    return hit ? hit.point.y : -1000;
  }
};

TEST_P(LevelSceneTest, TheLevelHasItsGroundSpawnFinishAndWalls) {
  const int id = GetParam();
  ASSERT_GE(Engine::SceneManager::BuildIndexOf(SceneName(id)), 2) << "not in the build list";
  ASSERT_NO_FATAL_FAILURE(PlayLevel(id));
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), SceneName(id));

  // The ground: each piece's line runs through its control points, and so does its collider.
  int pieces = 0;
  for (const auto& object : Engine::Runtime::Get().objects()) {
    Engine::GameObject* go = object.get();
    if (!go || !go->IsLive() || go->tag() != "Ground") continue;
    auto* ground = go->GetComponent<Engine::GroundShape>();
    if (!ground || ground->controlPoints.empty()) continue;
    ++pieces;
    auto* edge = go->GetComponent<Engine::EdgeCollider2D>();
    ASSERT_NE(edge, nullptr) << go->name() << " has no collider";
    EXPECT_GT(ground->points.size(), ground->controlPoints.size()) << go->name() << " was not smoothed";
    EXPECT_EQ(edge->points(), ground->points) << go->name();
    for (Engine::Vector2 p : ground->controlPoints) EXPECT_NEAR(ground->HeightAt(p.x), p.y, 1e-4) << go->name();
  }
  EXPECT_GE(pieces, 1);

  // The spawn point stands just above the ground, and the finish line on it further on.
  const Engine::Vector3 spawn = Level()->PlayerCarInitPos()->position();
  EXPECT_NEAR(spawn.y - GroundBelow(spawn.x), 0.9f, 0.05f);
  ASSERT_NE(Level()->Terminus(), nullptr);
  const Engine::Vector3 finish = Level()->Terminus()->position();
  EXPECT_GT(finish.x, spawn.x + 100);
  EXPECT_NEAR(finish.y, GroundBelow(finish.x), 0.05f);
  auto* flag = Level()->Terminus()->gameObject()->GetComponentInChildren<Engine::SpriteRenderer>();
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->sprite);

  // Walls behind the spawn point and past the finish, taller than any jump.
  Engine::GameObject* start = Engine::GameObject::Find("Wall_Start");
  Engine::GameObject* end = Engine::GameObject::Find("Wall_End");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_LT(start->transform()->position().x, spawn.x - 5);
  EXPECT_GT(end->transform()->position().x, finish.x + 10);
  for (Engine::GameObject* wall : {start, end}) {
    Engine::Collider2D* collider = wall->GetComponent<Engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_GT(collider->bounds().size.y, 40);
  }
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, LevelSceneTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });

TEST_F(LevelSceneTest, TheCarCannotLeaveTheRoadBackwards) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
  Engine::Input::QueueKey(Engine::KeyCode::A, true);  // reverse, for long
  Frames(30 * 60);
  const float wall = Engine::GameObject::Find("Wall_Start")->transform()->position().x;
  EXPECT_GT(CarX(), wall);
  EXPECT_GT(Car()->transform()->position().y, -5);
}

}  // namespace
