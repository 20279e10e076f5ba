/*
 * Checks how JSON scenes and object templates become live objects, and what loading, unloading,
 * copying and writing out must preserve. SetUp writes the files into a scratch asset folder; the
 * tests load them through SceneManager or Resources and inspect a Probe, whose Describe ties JSON
 * keys to members. Asynchronous operations advance only with Frames, so a test starts them, steps
 * some frames and then reads their state. Probe::awakes is shared by all probes and starts from 0
 * in each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// A component with fields of every kind, including references inside its file.
class Probe : public Behaviour {
 public:
  // The defaults of speed and label are part of a test: they must survive a file that gives values
  // of the wrong type.
  int speed = 1;
  float weight = 0;
  std::string label;
  Vector2 offset;
  std::vector<int> steps;
  Ref<GameObject> target;
  Ref<Transform> targetTransform;
  // -1 until Awake runs, then 1 if the target was already resolved and 0 if not. A probe that
  // never woke can thus be told from one that woke too early.
  int awakeSawTarget = -1;
  // Counts over all instances, so a template that woke by mistake would show here without the test
  // having to look inside it.
  static inline int awakes = 0;

  void Awake() override {
    ++awakes;
    awakeSawTarget = target ? 1 : 0;
  }
  // The keys must match those in the JSON texts below. The members go in by reference so that
  // loading can write to them, and each call returns something callable, which allows the chain.
  void Describe(Fields& f) override {
    f("speed", speed)("weight", weight)("label", label)("offset", offset)("steps", steps)("target", target)(
        "targetTransform", targetTransform);
  }
};
// The string is what files give as "type". A name that is not registered, such as
// Tests.NoSuchThing, is logged and skipped.
REGISTER_COMPONENT(Probe, "Tests.Probe");

class SceneTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Probe::awakes = 0;
    // The place in this list is the build index, so First is 0 and Second is 1. Scenes are asked
    // for by the last part of their path.
    WriteFile("Scenes/BuildSettings.json", R"({"scenes": ["Scenes/First", "Scenes/Second", "Scenes/Broken"]})");
    // References are paths from a top object of the file. Root names a grandchild and an object
    // listed after it, which is also inactive, so they can only be resolved once the whole file is
    // built.
    WriteFile("Scenes/First.json", R"({"objects": [
      {"name": "Root", "components": [{"type": "Tests.Probe", "speed": 7, "weight": 2.5, "label": "hi",
                                        "offset": [1, 2], "steps": [3, 4], "target": "Root/Arm/Hand",
                                        "targetTransform": "Other"}],
       "children": [{"name": "Arm", "transform": {"position": [1, 0], "rotation": 90},
                     "children": [{"name": "Hand", "transform": {"position": [2, 0]}}]}]},
      {"name": "Other", "active": false}
    ]})");
    WriteFile("Scenes/Second.json", R"({"objects": [{"name": "Lonely"}]})");
    // Cut off in the middle of an object, so parsing fails.
    WriteFile("Scenes/Broken.json", R"({"objects": [ {"name": )");
    // The path starts with the template's own name. A copy is called Crate(Clone), yet its target
    // must still be its own Lid.
    WriteFile("Prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "Tests.Probe", "speed": 3,
      "target": "Crate/Lid"}], "children": [{"name": "Lid"}]})");
    UseScratchAssets();
  }
};

TEST_F(SceneTest, ASceneFileBuildsObjectsFieldsAndReferences) {
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  GameObject* root = GameObject::Find("Root");
  ASSERT_NE(root, nullptr);
  auto* probe = root->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->speed, 7);
  EXPECT_FLOAT_EQ(probe->weight, 2.5f);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->offset, Vector2(1, 2));
  EXPECT_EQ(probe->steps, (std::vector<int>{3, 4}));
  ASSERT_TRUE(probe->target);
  EXPECT_EQ(probe->target->name(), "Hand");
  EXPECT_EQ(probe->awakeSawTarget, 1);  // references are resolved before anything wakes
  ASSERT_TRUE(probe->targetTransform);
  EXPECT_EQ(probe->targetTransform->gameObject()->name(), "Other");
  // The hand sits at (1,0) + the arm's 90 degree turn of (2,0).
  Vector3 hand = probe->target->transform()->position();
  EXPECT_NEAR(hand.x, 1, 1e-5);
  EXPECT_NEAR(hand.y, 2, 1e-5);
  EXPECT_EQ(GameObject::Find("Other"), nullptr);  // inactive objects are not found
}

TEST_F(SceneTest, AsyncLoadsRunOverFramesAndHoldActivation) {
  SceneManager::LoadScene("Second");
  AsyncOperationPtr op = SceneManager::LoadSceneAsync("First", LoadSceneMode::Additive);
  op->SetAllowSceneActivation(false);
  EXPECT_FALSE(op->isDone());
  Frames(1);
  // A load that may not activate stops at 0.9. Further frames change nothing, and Root cannot be
  // found until activation is allowed and another frame has run.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  Frames(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("Root"), nullptr);
  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_NE(GameObject::Find("Root"), nullptr);
  EXPECT_NE(GameObject::Find("Lonely"), nullptr);  // additive keeps the other scene
  // An additive load does not change the active scene; First becomes active only through the
  // explicit call below.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("First")));
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
}

TEST_F(SceneTest, SingleLoadsReplaceScenesButKeepPreservedObjects) {
  SceneManager::LoadScene("First");
  GameObject* kept = GameObject::Create("Kept");
  // Without this, the load of Second would take Kept away together with Root.
  DontDestroyOnLoad(kept);
  Ref<GameObject> root = GameObject::Find("Root");
  // Index 1 is Second in the build settings. With no mode given, the load replaces what is there.
  SceneManager::LoadSceneAsync(1);
  Frames(2);
  EXPECT_FALSE(root);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjects) {
  SceneManager::LoadScene("Second");
  SceneManager::LoadScene("First", LoadSceneMode::Additive);
  Ref<GameObject> root = GameObject::Find("Root");
  // Unloading a scene that is not loaded gives no operation, whereas loading an unknown one gives
  // an operation that ends as failed.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Nope"), nullptr);
  AsyncOperationPtr op = SceneManager::UnloadSceneAsync("First");
  ASSERT_NE(op, nullptr);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(root);
  EXPECT_EQ(SceneManager::GetSceneByName("First"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, UnknownOrBrokenScenesFailWithoutBlockingLaterLoads) {
  // Has to exist before the loads, so that it hears what they log.
  TestSupport::LogCapture logs;
  AsyncOperationPtr unknown = SceneManager::LoadSceneAsync("Missing", LoadSceneMode::Additive);
  AsyncOperationPtr broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
  // Requested behind two loads that fail; it finishes only if each of those ends instead of
  // holding up the rest.
  AsyncOperationPtr good = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
  Frames(5);
  EXPECT_TRUE(unknown->isDone() && unknown->failed());
  EXPECT_TRUE(broken->isDone() && broken->failed());
  EXPECT_TRUE(good->isDone() && !good->failed());
  EXPECT_TRUE(logs.Contains("Missing"));
  EXPECT_TRUE(logs.Contains("Broken"));
}

TEST_F(SceneTest, TemplatesStayInertAndCopiesWakeWithTheirOwnReferences) {
  GameObject* crate = Resources::Load<GameObject>("Prefabs/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(Probe::awakes, 0);  // a loaded template never runs
  // The same pointer comes back, so a template is shared: a change made to it would be seen by
  // everyone who loads it later.
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Crate"), crate);
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Nothing"), nullptr);

  GameObject* copy = Instantiate(*crate, Vector3(5, 1, 0), Quaternion::Euler(0, 0, 45));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  // The copy wakes inside Instantiate, without waiting for a frame.
  EXPECT_EQ(Probe::awakes, 1);
  auto* probe = copy->GetComponent<Probe>();
  EXPECT_EQ(probe->speed, 3);
  // The copy's reference points into the copy, not into the template.
  ASSERT_TRUE(probe->target);
  EXPECT_EQ(probe->target->transform()->parent(), copy->transform());
  EXPECT_NEAR(copy->transform()->position().x, 5, 1e-5);
  EXPECT_NEAR(copy->transform()->eulerZ(), 45, 1e-4);

  // A copy of a live object keeps its changed fields.
  probe->speed = 11;
  GameObject* second = Instantiate(*copy);
  EXPECT_EQ(second->GetComponent<Probe>()->speed, 11);
  EXPECT_EQ(second->GetComponent<Probe>()->target->transform()->parent(), second->transform());
}

// A copy holds what its original holds, field for field, whatever kind of field: plain
// values, lists, references inside the copy, rect layouts, masks named by layer, a
// switched-off behaviour, an inactive child, a special transform.
TEST_F(SceneTest, ACopyWritesOutAsItsOriginalDoes) {
  // The probe's values all differ from the defaults in the class, so a field that was not copied
  // shows up in the comparison.
  WriteFile("Prefabs/Kit.json", R"({"name": "Kit", "tag": "Player", "layer": 3,
    "transform": {"type": "RectTransform", "sizeDelta": [100, 50]}, "components": [
      {"type": "Tests.Probe", "speed": 9, "weight": 1.25, "label": "kit", "offset": [3, 4], "steps": [1, 2, 3],
       "target": "Kit/Panel/Icon", "targetTransform": "Kit", "enabled": false},
      {"type": "Engine.Camera", "orthographicSize": 4, "cullingMask": ["Default"]}],
    "children": [{"name": "Panel", "active": false,
                  "transform": {"type": "RectTransform", "anchorMin": [0.2, 0.1], "sizeDelta": [30, 40],
                                "anchoredPosition": [5, 6]},
                  "children": [{"name": "Icon", "transform": {"type": "RectTransform", "position": [7, 8, 0]},
                                "components": [{"type": "Engine.Image", "fillAmount": 0.5, "imageType": 3}]}]}]})");
  GameObject* kit = Resources::Load<GameObject>("Prefabs/Kit");
  ASSERT_NE(kit, nullptr);
  GameObject* copy = Instantiate(*kit);
  ASSERT_NE(copy, nullptr);
  nlohmann::json original = ObjectBuilder::Serialize(*kit);
  nlohmann::json copied = ObjectBuilder::Serialize(*copy);
  EXPECT_EQ(copied["name"], "Kit(Clone)");
  // The name is the one difference intended, so it is evened out before the two trees are
  // compared.
  copied["name"] = original["name"];
  EXPECT_EQ(copied, original) << copied.dump(1) << "\n---\n" << original.dump(1);
  // Checked on the object as well, because the comparison would also pass if both texts left the
  // flag out.
  EXPECT_FALSE(copy->GetComponent<Probe>()->enabled());

  // A copy placed under its own original holds the original as it was.
  GameObject* inner = Instantiate(*copy, copy->transform());
  ASSERT_NE(inner, nullptr);
  // The inner copy holds only a Panel and not a copy of itself. Its parent now has two children,
  // Panel and the inner copy.
  EXPECT_EQ(inner->transform()->childCount(), 1);
  EXPECT_EQ(copy->transform()->childCount(), 2);
}

TEST_F(SceneTest, BadFieldsKeepTheirDefaultsAndUnknownTypesAreSkipped) {
  WriteFile("Prefabs/Odd.json", R"({"name": "Odd", "components": [
      {"type": "Tests.Probe", "speed": "fast", "label": 5},
      {"type": "Tests.NoSuchThing"}]})");
  TestSupport::LogCapture logs;
  GameObject* odd = Instantiate(*Resources::Load<GameObject>("Prefabs/Odd"));
  auto* probe = odd->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // Nothing is converted: text given for a number and a number given for text both leave the
  // member as it was, and the component is still made.
  EXPECT_EQ(probe->speed, 1);
  EXPECT_EQ(probe->label, "");
  EXPECT_TRUE(logs.Contains("Tests.NoSuchThing"));
  EXPECT_TRUE(logs.Contains("\"speed\""));
}

// Parsed files outlive a restart of the runtime; an edit in between, even one that keeps
// the file's size, must still be seen, and a file broken meanwhile must not give the old value.
TEST_F(SceneTest, AFileEditedBetweenRestartsIsReadAgain) {
  // The argument is pasted in as raw JSON text, so an unclosed quote such as "\"5" spoils the
  // whole file. A result of -1 means that no template came back.
  auto speedAfterRestart = [&](const std::string& speed) -> int {
    // Load hands out a template that is already loaded, so the runtime has to restart before the
    // file is looked at again.
    Runtime::Reset();
    UseScratchAssets();
    WriteFile("Prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "Tests.Probe", "speed": )" + speed + "}]}");
    GameObject* crate = Resources::Load<GameObject>("Prefabs/Crate");
    return crate ? crate->GetComponent<Probe>()->speed : -1;
  };
  EXPECT_EQ(speedAfterRestart("3"), 3);
  EXPECT_EQ(speedAfterRestart("4"), 4);
  TestSupport::LogCapture logs;
  EXPECT_EQ(speedAfterRestart("\"5"), -1);
  EXPECT_TRUE(logs.Contains("Prefabs/Crate\" is not valid JSON"));
  // The same text as in the first round, now after a failed read: the failure must not stick to
  // the path.
  EXPECT_EQ(speedAfterRestart("3"), 3);
}

TEST_F(SceneTest, ResourcePathsCannotLeaveTheAssetFolder) {
  // This file does exist, one level above the root set below, so a nullptr for "../outside" comes
  // from the path rule and not from a missing file.
  WriteFile("outside.json", R"({"name": "Outside"})");
  WriteFile("inner/inside.json", R"({"name": "Inside"})");
  Resources::SetRoot(scratch() / "inner");
  EXPECT_NE(Resources::Load<TextAsset>("inside"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("../outside"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("/etc/passwd"), nullptr);
}

}  // namespace
