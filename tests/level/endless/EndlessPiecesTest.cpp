// The piece sets of the endless maps: every piece as wide as the map's pieces, and any
// piece followed by any piece (itself too) meets it without a step or a kink, so a road
// laid in any order drives smoothly.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/GroundShape.h"
#include "level/Ground.h"
#include "support/EngineFixture.h"
#include "support/ParamNames.h"

namespace {

struct PieceSet {
  std::string scene;  // the endless scene whose templates these are
};

struct Piece {
  std::string path;
  std::vector<Engine::Vector2> line;  // the collider's line, local space
};

class EndlessPiecesTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<PieceSet> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The project's layers, as the game names them at start-up.
    const nlohmann::json* settings = Engine::Resources::LoadJson("ProjectSettings");
    ASSERT_NE(settings, nullptr);
    for (auto& [name, index] : settings->at("layers").items()) Engine::LayerMask::SetLayerName(index.get<int>(), name);
  }
  // The scene's template list and its piece width, as the scene file gives them.
  void ReadScene(std::vector<std::string>& templates, int& width) {
    const nlohmann::json* scene = Engine::Resources::LoadJson("Scenes/Endless/" + GetParam().scene);
    ASSERT_NE(scene, nullptr);
    width = 80;
    for (const nlohmann::json& object : (*scene)["objects"]) {
      if (object.value("name", "") != "EndlessMap") continue;
      for (const nlohmann::json& c : object["components"])
        if (c.value("type", "") == "GameCode.EndlessMapController") width = c.value("mapPrefabWidth", 80);
      for (const nlohmann::json& child : object["children"])
        if (child.value("name", "") == "MapPrefabParent")
          for (const nlohmann::json& t : child["children"]) templates.push_back(t.value("template", ""));
    }
  }
  // A live copy of the template, awake, and the line its road collider drives on.
  Piece Load(const std::string& path) {
    Piece piece{path, {}};
    Engine::GameObject* original = Engine::Resources::Load<Engine::GameObject>(path);
    EXPECT_NE(original, nullptr) << path;
    if (!original) return piece;
    Engine::GameObject* copy = Engine::Instantiate(*original);
    EXPECT_NE(copy->GetComponent<GameCode::Ground>(), nullptr) << path << " has no Ground";
    auto* road = copy->GetComponentInChildren<Engine::EdgeCollider2D>();
    EXPECT_NE(road, nullptr) << path << " has no road collider";
    if (road) {
      EXPECT_EQ(Engine::LayerMask::LayerToName(road->gameObject()->layer()), "Ground") << path;
      EXPECT_EQ(road->gameObject()->tag(), "Ground") << path;
      piece.line = road->points();
    }
    return piece;
  }
  static float StartSlope(const Piece& p) { return (p.line[1].y - p.line[0].y) / (p.line[1].x - p.line[0].x); }
  static float EndSlope(const Piece& p) {
    const size_t n = p.line.size();
    return (p.line[n - 1].y - p.line[n - 2].y) / (p.line[n - 1].x - p.line[n - 2].x);
  }
};

TEST_P(EndlessPiecesTest, EveryPieceIsOneWidthAndEveryPairJoinsWithoutAStepOrAKink) {
  std::vector<std::string> templates;
  int width = 0;
  ASSERT_NO_FATAL_FAILURE(ReadScene(templates, width));
  ASSERT_GE(templates.size(), 5u) << "a set needs at least five pieces";
  std::vector<Piece> pieces;
  for (const std::string& path : templates) pieces.push_back(Load(path));
  for (const Piece& p : pieces) {
    ASSERT_GE(p.line.size(), 3u) << p.path;
    EXPECT_FLOAT_EQ(p.line.front().x, 0) << p.path << " starts off its left edge";
    EXPECT_FLOAT_EQ(p.line.back().x, static_cast<float>(width)) << p.path << " is not " << width << " wide";
  }
  // Piece a's end meets piece b's start (b laid one width to the right).
  for (const Piece& a : pieces)
    for (const Piece& b : pieces) {
      SCOPED_TRACE(a.path + " then " + b.path);
      EXPECT_NEAR(a.line.back().y, b.line.front().y, 1e-3f) << "a step at the seam";
      // About three degrees: a wheel rolls over it without a bump.
      EXPECT_NEAR(EndSlope(a), StartSlope(b), 0.05f) << "a kink at the seam";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EndlessPiecesTest,
                         ::testing::Values(PieceSet{"Endless_01"}, PieceSet{"Endless_02"}, PieceSet{"Endless_03"}),
                         TestSupport::NamedBy([](const PieceSet& s) { return s.scene; }));

using EndlessPieceSetsTest = TestSupport::EngineTest;

TEST_F(EndlessPieceSetsTest, TheThreeMapsLayThreeDifferentSets) {
  auto templatesOf = [](const std::string& scene) {
    std::vector<std::string> out;
    const nlohmann::json* file = Engine::Resources::LoadJson("Scenes/Endless/" + scene);
    if (!file) return out;
    for (const nlohmann::json& object : (*file)["objects"])
      for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        if (child.value("name", "") == "MapPrefabParent")
          for (const nlohmann::json& t : child["children"]) out.push_back(t.value("template", ""));
    return out;
  };
  const auto a = templatesOf("Endless_01"), b = templatesOf("Endless_02"), c = templatesOf("Endless_03");
  ASSERT_FALSE(a.empty());
  for (const std::string& t : a) {
    EXPECT_EQ(std::count(b.begin(), b.end(), t), 0) << t;
    EXPECT_EQ(std::count(c.begin(), c.end(), t), 0) << t;
  }
  for (const std::string& t : b) EXPECT_EQ(std::count(c.begin(), c.end(), t), 0) << t;
}

}  // namespace
