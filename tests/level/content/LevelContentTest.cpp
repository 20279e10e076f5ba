// The level content against the design tables: every level the tables name is a scene of
// the build list with its mascots (and the monster for a boss row), every endless map is
// one too, and no level is a copy of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/render/GroundShape.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

const json& Table(const char* path, const char* list) {
  const json* table = Engine::Resources::LoadJson(path);
  static const json empty = json::array();
  return table && table->contains(list) ? (*table)[list] : empty;
}

// Scene names of the build list, from the last part of each path.
std::set<std::string> BuildList() {
  std::set<std::string> names;
  const json* build = Engine::Resources::LoadJson("Scenes/BuildSettings");
  if (build && build->contains("scenes"))
    for (const json& path : (*build)["scenes"]) {
      const std::string p = path.get<std::string>();
      names.insert(p.substr(p.rfind('/') + 1));
    }
  return names;
}

// What decides whether two levels are the same: the road's height along x and where the
// props stand.
struct Layout {
  struct Piece {
    std::vector<Engine::Vector2> points;  // smoothed, in world space
  };
  struct Prop {
    std::string kind;
    float x = 0, y = 0;
  };
  std::vector<Piece> ground;
  std::vector<Prop> props;
  float finish = 0;

  // The top of the road at x; a gap reads as far below.
  float HeightAt(float x) const {
    float best = -100;
    for (const Piece& piece : ground) {
      const auto& p = piece.points;
      if (p.size() < 2 || x < p.front().x || x > p.back().x) continue;
      auto hi = std::lower_bound(p.begin(), p.end(), x, [](const Engine::Vector2& a, float v) { return a.x < v; });
      if (hi == p.begin()) hi = p.begin() + 1;
      const Engine::Vector2 a = *(hi - 1), b = *hi;
      const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
      best = std::max(best, a.y + (b.y - a.y) * t);
    }
    return best;
  }
};

Engine::Vector2 PositionOf(const json& object) {
  if (!object.contains("transform") || !object["transform"].contains("position")) return {0, 0};
  const json& p = object["transform"]["position"];
  return {p[0].get<float>(), p[1].get<float>()};
}

bool HasComponent(const json& object, const std::string& type) {
  if (object.contains("components"))
    for (const json& c : object["components"])
      if (c.value("type", "") == type) return true;
  return false;
}

void Collect(const json& object, Engine::Vector2 offset, Layout& layout) {
  const Engine::Vector2 at{offset.x + PositionOf(object).x, offset.y + PositionOf(object).y};
  const std::string name = object.value("name", "");
  if (object.contains("template")) {
    const std::string path = object["template"].get<std::string>();
    if (name == "Terminus") layout.finish = at.x;
    // Scenery and the level's frame (flag, walls) are no props.
    if (path.rfind("Prefabs/Scenery/", 0) != 0 && path.rfind("Prefabs/Level/Terminus", 0) != 0 &&
        path.rfind("Prefabs/Level/Wall", 0) != 0)
      layout.props.push_back({path, at.x, at.y});
    return;
  }
  if (object.value("tag", "") == "Ground" && HasComponent(object, "Engine.EdgeCollider2D")) {
    for (const json& c : object["components"])
      if (c.value("type", "") == "Engine.GroundShape" && c.contains("controlPoints")) {
        std::vector<Engine::Vector2> control;
        for (const json& p : c["controlPoints"]) control.push_back({p[0].get<float>() + at.x, p[1].get<float>() + at.y});
        layout.ground.push_back({Engine::GroundShape::SmoothPoints(control, c.value("samplesPerSegment", 8))});
      }
  } else if (object.contains("components")) {
    for (const json& c : object["components"]) {
      const std::string type = c.value("type", "");
      if (type.rfind("GameCode.", 0) == 0) {
        layout.props.push_back({type, at.x, at.y});
        break;
      }
    }
  }
  if (object.contains("children"))
    for (const json& child : object["children"]) Collect(child, at, layout);
}

Layout LayoutOf(const json& scene) {
  Layout layout;
  // The level object holds the controller and the camera, which every level has.
  if (scene.contains("objects"))
    for (const json& object : scene["objects"])
      if (object.value("name", "") != "Level") Collect(object, {0, 0}, layout);
  return layout;
}

// Two levels are copies when their roads match along the shorter one (within a tenth of a
// unit on average, finishing within five units of each other) and their props stand at
// the same places.
bool SameGround(const Layout& a, const Layout& b) {
  if (std::fabs(a.finish - b.finish) > 5) return false;
  double sum = 0;
  int n = 0;
  for (float x = 0; x <= std::min(a.finish, b.finish); x += 0.5f, ++n) sum += std::fabs(a.HeightAt(x) - b.HeightAt(x));
  return n > 0 && sum / n < 0.1;
}

bool SameProps(const Layout& a, const Layout& b) {
  if (a.props.size() != b.props.size()) return false;
  size_t matched = 0;
  for (const Layout::Prop& p : a.props)
    for (const Layout::Prop& q : b.props)
      if (p.kind == q.kind && std::fabs(p.x - q.x) < 1 && std::fabs(p.y - q.y) < 1) {
        ++matched;
        break;
      }
  return matched * 10 >= a.props.size() * 9;
}

bool IsCopy(const Layout& a, const Layout& b) { return SameGround(a, b) && SameProps(a, b); }

class LevelContentTest : public TestSupport::EngineTest {};

TEST_F(LevelContentTest, EveryLevelOfTheTableIsASceneOfTheBuildListWithTheTablesMascotCount) {
  const std::set<std::string> build = BuildList();
  const json& levels = Table("Config/Json/LevelConfig", "LevelInfos");
  ASSERT_FALSE(levels.empty());
  for (const json& row : levels) {
    const std::string name = row.value("LevelName", "");
    SCOPED_TRACE(name);
    EXPECT_TRUE(build.count(name)) << "not in the build list";
    const json* scene = Engine::Resources::LoadJson("Scenes/Levels/" + name);
    ASSERT_NE(scene, nullptr) << "no scene file";
    const json& controller = (*scene)["objects"][0]["components"][0];
    ASSERT_EQ(controller.value("type", ""), "GameCode.LevelController");
    EXPECT_EQ(controller.value("_levelMascotCount", -1), row.value("LevelMaxMascotCount", -2));
  }
}

// Whether an object (or a template it copies, or a child) carries a component type.
bool Holds(const json& object, const std::string& type, int depth = 0) {
  if (depth > 8) return false;
  if (object.contains("template")) {
    const json* file = Engine::Resources::LoadJson(object["template"].get<std::string>());
    if (!file) return false;
    const json& root = file->contains("objects") ? (*file)["objects"][0] : *file;
    return Holds(root, type, depth + 1);
  }
  if (HasComponent(object, type)) return true;
  if (object.contains("children"))
    for (const json& child : object["children"])
      if (Holds(child, type, depth + 1)) return true;
  return false;
}

TEST_F(LevelContentTest, EveryLevelHoldsTheMascotsTheTableCounts) {
  for (const json& row : Table("Config/Json/LevelConfig", "LevelInfos")) {
    const std::string name = row.value("LevelName", "");
    const json* scene = Engine::Resources::LoadJson("Scenes/Levels/" + name);
    ASSERT_NE(scene, nullptr) << name;
    int mascots = 0;
    for (const json& object : (*scene)["objects"]) mascots += Holds(object, "GameCode.MascotController") ? 1 : 0;
    EXPECT_EQ(mascots, row.value("LevelMaxMascotCount", -1)) << name;
  }
}

TEST_F(LevelContentTest, EveryEndlessMapOfTheTableIsASceneOfTheBuildList) {
  const std::set<std::string> build = BuildList();
  const json& maps = Table("Config/Json/EndlessLevlelConfig", "EndlessInfos");
  ASSERT_FALSE(maps.empty());
  for (const json& row : maps) EXPECT_TRUE(build.count(row.value("LevelName", ""))) << row.value("LevelName", "");
}

// The boss table's rows name level scenes of the build list that hold the monster once;
// a level without a row holds none.
TEST_F(LevelContentTest, EveryBossRowNamesALevelWithTheMonsterAndNoOtherLevelHasOne) {
  const std::set<std::string> build = BuildList();
  std::set<std::string> bossLevels;
  for (const json& row : Table("Config/Json/BossConfig", "BossLevelCfg")) {
    const std::string name = row.value("bossLvName", "");
    bossLevels.insert(name);
    EXPECT_TRUE(build.count(name)) << name << " is not in the build list";
  }
  ASSERT_FALSE(bossLevels.empty());
  for (const json& row : Table("Config/Json/LevelConfig", "LevelInfos")) {
    const std::string name = row.value("LevelName", "");
    const json* scene = Engine::Resources::LoadJson("Scenes/Levels/" + name);
    ASSERT_NE(scene, nullptr) << name;
    int monsters = 0;
    for (const json& object : (*scene)["objects"]) monsters += Holds(object, "GameCode.MonsterControll") ? 1 : 0;
    EXPECT_EQ(monsters, bossLevels.count(name) ? 1 : 0) << name;
    bossLevels.erase(name);
  }
  EXPECT_TRUE(bossLevels.empty()) << "a boss row names no level of the level table: " << *bossLevels.begin();
}

TEST_F(LevelContentTest, NoLevelIsACopyOfAnother) {
  std::vector<std::pair<std::string, Layout>> layouts;
  for (const json& row : Table("Config/Json/LevelConfig", "LevelInfos")) {
    const std::string name = row.value("LevelName", "");
    const json* scene = Engine::Resources::LoadJson("Scenes/Levels/" + name);
    ASSERT_NE(scene, nullptr) << name;
    layouts.emplace_back(name, LayoutOf(*scene));
    EXPECT_FALSE(layouts.back().second.ground.empty()) << name << " has no ground";
    EXPECT_GT(layouts.back().second.finish, 100) << name << " has no finish down the road";
  }
  for (size_t i = 0; i < layouts.size(); ++i)
    for (size_t j = i + 1; j < layouts.size(); ++j)
      EXPECT_FALSE(IsCopy(layouts[i].second, layouts[j].second)) << layouts[i].first << " and " << layouts[j].first;
}

// The comparison itself, on one level and its edits: a copy with its road nudged is still
// a copy; another road, or the props laid out elsewhere, makes another level.
TEST_F(LevelContentTest, TheComparisonSeesThroughANudgeButNotARealChange) {
  const json* original = Engine::Resources::LoadJson("Scenes/Levels/Level_11");
  ASSERT_NE(original, nullptr);
  json scene = *original;
  const size_t own = LayoutOf(scene).props.size();
  scene["objects"].push_back({{"template", "Prefabs/Props/Coin"}, {"name", "Coin_1"},
                              {"transform", {{"position", {40, 1, 0}}}}});
  scene["objects"].push_back({{"template", "Prefabs/Props/Coin"}, {"name", "Coin_2"},
                              {"transform", {{"position", {80, 1, 0}}}}});
  const Layout base = LayoutOf(scene);
  ASSERT_EQ(base.props.size(), own + 2);

  json nudged = scene;
  for (json& object : nudged["objects"])
    if (object.value("tag", "") == "Ground")
      for (json& p : object["components"][1]["controlPoints"]) p[1] = p[1].get<float>() + 0.05f;
  EXPECT_TRUE(IsCopy(base, LayoutOf(nudged)));

  json reshaped = scene;
  for (json& object : reshaped["objects"])
    if (object.value("name", "") == "Ground_1") {
      json& points = object["components"][1]["controlPoints"];
      for (size_t k = 3; k + 2 < points.size(); k += 2) points[k][1] = points[k][1].get<float>() + 2.0f;
    }
  EXPECT_FALSE(IsCopy(base, LayoutOf(reshaped)));

  // Every prop of the level moved 5 units on.
  json moved = scene;
  for (json& object : moved["objects"])
    if (object.contains("template") && object["template"].get<std::string>().rfind("Prefabs/Scenery/", 0) != 0 &&
        object["template"].get<std::string>().rfind("Prefabs/Level/", 0) != 0)
      object["transform"]["position"][0] = object["transform"]["position"][0].get<float>() + 5;
  EXPECT_FALSE(IsCopy(base, LayoutOf(moved)));
}

}  // namespace
