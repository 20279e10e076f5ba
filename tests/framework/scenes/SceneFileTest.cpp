// Scene and template files that are hostile: far-away objects, cycles, deep nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Lines of one kind written while it lives.
class LogLines {
 public:
  // Sees only what is logged after it is built, so tests create it before the load they watch. The
  // listener holds `this`, so the object must stay in place until it is destroyed.
  explicit LogLines(Engine::LogType kind) {
    id_ = Engine::Debug::AddListener([this, kind](Engine::LogType type, std::string_view text) {
      if (type == kind) lines.emplace_back(text);
    });
  }
  ~LogLines() { Engine::Debug::RemoveListener(id_); }
  // Counts lines and not occurrences: a line that contains `part` twice adds 1.
  int CountWith(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  // Goes into failure messages, so a wrong count also shows what was logged.
  std::string All() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

struct ErrorLog : LogLines {
  ErrorLog() : LogLines(Engine::LogType::Error) {}
};
struct WarningLog : LogLines {
  WarningLog() : LogLines(Engine::LogType::Warning) {}
};

class SceneFileTest : public TestSupport::EngineTest {
 protected:
  // A scene "Scenes/Hostile" with `objects` (a JSON list's inside) in the build list.
  void WriteScene(const std::string& objects) {
    WriteFile("Scenes/BuildSettings.json", R"({"scenes": ["Scenes/Hostile"]})");
    WriteFile("Scenes/Hostile.json", R"({"objects": [)" + objects + "]}");
    // Called after each write, so the next load reads the new files. Tests that call WriteScene
    // several times depend on it.
    UseScratchAssets();
  }
};

// One object with a single value out of range. `name` also becomes part of the test's name, so it
// has to be made of letters and digits; `field` is the JSON key with its quotes, as the error line
// must show it.
struct FarObject {
  const char* name;
  std::string object;  // the object "Far", with a child "FarChild"
  const char* field;
};

// gtest finds this through the argument's type and prints the short name instead of the bytes of
// the struct.
void PrintTo(const FarObject& c, std::ostream* out) { *out << c.name; }

class FarObjectTest : public SceneFileTest, public ::testing::WithParamInterface<FarObject> {};

// A spawn point at y = 3e9 made the physics engine abort on a ray of zero length.
TEST_P(FarObjectTest, IsReportedAndLeftOutWhileTheRestOfTheSceneRuns) {
  // Only the FarTemplateCopy case uses this prefab; the other cases leave it unread.
  WriteFile("Prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "Engine.Rigidbody2D"},
      {"type": "Engine.BoxCollider2D", "size": [1, 1]}]})");
  // The bad object stands between two good ones, so the load has to keep what came before it and
  // go on to what follows.
  WriteScene(R"({"name": "Ground", "transform": {"position": [0, -2, 0]},
                 "components": [{"type": "Engine.BoxCollider2D", "size": [100, 1]}]},
                )" + GetParam().object + R"(,
                {"name": "Box", "transform": {"position": [0, 3, 0]},
                 "components": [{"type": "Engine.Rigidbody2D"}, {"type": "Engine.BoxCollider2D", "size": [1, 1]}]})");
  ErrorLog log;
  ASSERT_TRUE(Engine::SceneManager::LoadScene("Hostile"));
  EXPECT_EQ(Engine::GameObject::Find("Far"), nullptr);
  // A child goes with its parent. The template case has no such child, so there this check holds
  // by itself.
  EXPECT_EQ(Engine::GameObject::Find("FarChild"), nullptr);
  ASSERT_NE(Engine::GameObject::Find("Ground"), nullptr);
  Engine::GameObject* box = Engine::GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  // One line naming the file, the object and the field.
  EXPECT_EQ(log.CountWith("Scenes/Hostile"), 1) << log.All();
  EXPECT_EQ(log.CountWith("\"Far\" left out"), 1) << log.All();
  EXPECT_EQ(log.CountWith(GetParam().field), 1) << log.All();
  // The rest of the scene simulates: the box falls onto the ground.
  Frames(120);
  EXPECT_LT(box->transform()->position().y, 3.0f);
  // The ground's centre is at -2 and its top at -1.5, so a box of height 1 comes to rest near y =
  // -1. Staying above -2 shows that it did not fall through.
  EXPECT_GT(box->transform()->position().y, -2.0f);
}

// Covers position, scale, collider size, polygon points, an effector's force and a position given
// beside a template. Each number is valid JSON and fits a float, so only a range check on the
// field can catch it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FarObjectTest,
    ::testing::Values(
        FarObject{"SpawnHighUp", R"({"name": "Far", "transform": {"position": [0, 3e9, 0]},
                                     "children": [{"name": "FarChild"}]})",
                  "\"position\""},
        FarObject{"HugeScale", R"({"name": "Far", "transform": {"scale": [1e12, 1, 1]},
                                   "children": [{"name": "FarChild"}]})",
                  "\"scale\""},
        FarObject{"HugeCollider", R"({"name": "Far", "components": [{"type": "Engine.BoxCollider2D", "size": [1e9, 1]}],
                                      "children": [{"name": "FarChild"}]})",
                  "\"size\""},
        FarObject{"FarPolygonPoint",
                  R"({"name": "Far", "components": [{"type": "Engine.PolygonCollider2D",
                                                     "points": [[0, 0], [1, 0], [0, -7e10]]}],
                      "children": [{"name": "FarChild"}]})",
                  "\"points\""},
        FarObject{"HugeForce", R"({"name": "Far", "components": [{"type": "Engine.AreaEffector2D",
                                                                   "forceMagnitude": 1e30}],
                                   "children": [{"name": "FarChild"}]})",
                  "\"forceMagnitude\""},
        FarObject{"FarTemplateCopy", R"({"template": "Prefabs/Crate", "name": "Far",
                                         "transform": {"position": [5e8, 0, 0]}})",
                  "\"position\""}),
    [](const ::testing::TestParamInfo<FarObject>& info) { return std::string(info.param.name); });

// A whole-number field given a number it cannot hold keeps its default, with a warning naming
// it; converting 1e300 to an int was undefined.
TEST_F(SceneFileTest, AWholeNumberFieldOutOfItsRangeKeepsItsDefault) {
  // Each is outside a 32-bit int in its own way: 1e300 exceeds any integer type, -3e9 is a float
  // below -2147483648, 9223372036854775808 is one past the signed 64-bit maximum,
  // -9223372036854775807 fits 64 bits but not 32, and 2147483648 is one past the 32-bit maximum.
  for (const char* value : {"1e300", "-3e9", "9223372036854775808", "-9223372036854775807", "2147483648"}) {
    // Adds the value to each failure message, since the checks are the same for the whole list.
    SCOPED_TRACE(value);
    WriteScene(std::string(R"({"name": "Sign", "components": [{"type": "Engine.SpriteRenderer", "sortingOrder": )") +
               value + "}]}");
    // Built anew for each value, so the count of 1 below is not mixed with earlier rounds.
    WarningLog warnings;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Hostile"));
    Engine::GameObject* sign = Engine::GameObject::Find("Sign");
    ASSERT_NE(sign, nullptr);
    auto* drawn = sign->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sortingOrder, 0);
    EXPECT_EQ(warnings.CountWith("\"sortingOrder\" ignored"), 1) << warnings.All();
  }
  // In range, from an integer or a whole float, it is read.
  WriteScene(R"({"name": "Sign", "components": [{"type": "Engine.SpriteRenderer", "sortingOrder": -7.0}]})");
  ASSERT_TRUE(Engine::SceneManager::LoadScene("Hostile"));
  // -7 differs from the default 0, so a value that was read can be told from one that was ignored.
  EXPECT_EQ(Engine::GameObject::Find("Sign")->GetComponent<Engine::SpriteRenderer>()->sortingOrder, -7);
}

TEST_F(SceneFileTest, ChildrenNestedAHundredDeepAreBuiltAndAreNoTemplateCycle) {
  std::string nested = R"({"name": "Level100"})";
  // Builds from the inside out: each pass wraps the text so far in one more parent, so Level1 ends
  // up outermost.
  for (int depth = 99; depth >= 1; --depth)
    nested = R"({"name": "Level)" + std::to_string(depth) + R"(", "children": [)" + nested + "]}";
  // Each parent adds an object and a list, so with the scene's own two levels the JSON is 2 + 99 *
  // 2 + 1 = 201 levels deep, well under the limit of 512 tested below.
  WriteScene(nested);
  ErrorLog log;
  ASSERT_TRUE(Engine::SceneManager::LoadScene("Hostile"));
  EXPECT_TRUE(log.lines.empty()) << log.All();
  int depth = 0;
  // Follows the first child down to the leaf. The names show that the order of nesting was kept,
  // and the final count shows that no level is missing.
  for (Engine::Transform* t = Engine::GameObject::Find("Level1")->transform(); t;
       t = t->childCount() ? t->GetChild(0) : nullptr) {
    ++depth;
    EXPECT_EQ(t->gameObject()->name(), "Level" + std::to_string(depth));
  }
  EXPECT_EQ(depth, 100);
}

TEST_F(SceneFileTest, ATemplateThatContainsItselfIsReportedAsACycle) {
  WriteFile("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"name": "Inner", "children": [
      {"template": "Prefabs/Loop"}]}]})");
  WriteScene(R"({"name": "Before"}, {"template": "Prefabs/Loop"})");
  ErrorLog log;
  // The result is not checked: what matters is the report and that the object listed before the
  // loop still exists.
  Engine::SceneManager::LoadScene("Hostile");
  // The chain names templates only, so the object "Inner" between the two does not appear in it.
  EXPECT_EQ(log.CountWith("Scenes/Hostile: a template contains itself: Prefabs/Loop -> Prefabs/Loop"), 1) << log.All();
  EXPECT_NE(Engine::GameObject::Find("Before"), nullptr);
}

TEST_F(SceneFileTest, FilesNestedAHundredThousandDeepAreRefusedWithTheirName) {
  // A reader that calls itself once per level could run out of stack on this, so the depth has to
  // be limited while parsing.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  WriteFile("Prefabs/Deep.json", R"({"name": "Deep", "components": [{"type": "Engine.BoxCollider2D", "size": )" + deep +
                                     "}]}");
  WriteScene(R"({"name": "Camera", "components": [{"type": "Engine.Camera", "cullingMask": )" + deep + "}]}");
  ErrorLog log;
  // A file that cannot be parsed fails as a whole, unlike a single bad field or object, which is
  // left out while the rest loads.
  EXPECT_FALSE(Engine::SceneManager::LoadScene("Hostile"));
  EXPECT_EQ(log.CountWith("Resource \"Scenes/Hostile\" is not valid JSON: nested deeper than 512 levels"), 1)
      << log.All();
  // The same limit holds for a prefab loaded directly; it comes back as null with an error naming
  // its own file.
  EXPECT_EQ(Engine::Resources::Load<Engine::GameObject>("Prefabs/Deep"), nullptr);
  EXPECT_EQ(log.CountWith("Resource \"Prefabs/Deep\" is not valid JSON: nested deeper than 512 levels"), 1)
      << log.All();
  // Deep, but within the limit: read as any other file.
  WriteFile("Settings/Nested.json", R"({"a": )" + std::string(500, '[') + std::string(500, ']') + "}");
  // 500 lists inside one object make 501 levels, just below the limit of 512.
  EXPECT_NE(Engine::Resources::LoadJson("Settings/Nested"), nullptr);
}

}  // namespace
