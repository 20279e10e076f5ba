/*
 * Checks physics materials from file to behaviour: loading through Resources, bad files, live
 * changes to a shared material, and materials named in object templates. The last test covers the
 * area effector, which pushes bodies inside a trigger collider. Tests that need their own files
 * call UseScratchAssets before WriteFile and only then load by path, without the extension. A
 * loaded material is shared per path, so changing it affects every collider that uses it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsScene.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/WheelJoint2D.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using MaterialTest = TestSupport::EngineTest;

TEST_F(MaterialTest, ProjectMaterialsLoadFromTheirFiles) {
  for (const char* path : {"PhysicsMaterial/PlayerCar/CarWheel_00", "PhysicsMaterial/PlayerCar/CarWheel_01",
                           "PhysicsMaterial/PlayerCar/CarWheel_02", "PhysicsMaterial/PlayerCar/CarWheel_03"}) {
    auto* m = Resources::Load<PhysicsMaterial2D>(path);
    ASSERT_NE(m, nullptr) << path;
    // The raw JSON supplies the expected values, so tuning a material file does not break this
    // test.
    const nlohmann::json* file = Resources::LoadJson(path);
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(m->friction(), file->at("friction").get<float>()) << path;
    EXPECT_FLOAT_EQ(m->bounciness(), file->at("bounciness").get<float>()) << path;
  }
  EXPECT_NE(Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Ground"), nullptr);
  // The same path gives the same shared material.
  EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/PlayerCar/CarWheel_00"),
            Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/PlayerCar/CarWheel_00"));
}

TEST_F(MaterialTest, BrokenMaterialFilesAreReportedNotFatal) {
  UseScratchAssets();
  // One field has the wrong type and the other is out of range. The material still loads, with the
  // default friction and with 3 clamped to 1.
  WriteFile("PhysicsMaterial/Odd.json", R"({"friction": "sticky", "bounciness": 3})");
  // This is valid JSON but not an object, whereas the next file is cut off and does not parse.
  // Both must give null, as a missing file does.
  WriteFile("PhysicsMaterial/List.json", "[1, 2]");
  WriteFile("PhysicsMaterial/Torn.json", "{\"friction\": ");
  TestSupport::LogCapture logs;
  auto* odd = Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_FLOAT_EQ(odd->friction(), PhysicsMaterial2D::kDefaultFriction);
  EXPECT_FLOAT_EQ(odd->bounciness(), 1.0f);  // clamped
  EXPECT_TRUE(logs.Contains("\"friction\" is not a number"));
  EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/List"), nullptr);
  EXPECT_TRUE(logs.Contains("is not a JSON object"));
  EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Torn"), nullptr);
  EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Missing"), nullptr);
}

TEST_F(MaterialTest, ChangingASharedMaterialReachesTouchingColliders) {
  UseScratchAssets();
  WriteFile("PhysicsMaterial/Ice.json", R"({"friction": 0, "bounciness": 0})");
  MakeGround(0, 200);
  auto* ice = Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Ice");
  ASSERT_NE(ice, nullptr);
  GameObject* a = MakeBox("A", {0, 0.52f});
  // The second box stands far from the first one's path and shows that the change reaches every
  // collider sharing the material.
  GameObject* b = MakeBox("B", {20, 0.52f});
  for (GameObject* go : {a, b}) go->GetComponent<Collider2D>()->SetSharedMaterial(ice);
  Frames(60);
  // With ice the mixed friction is sqrt(0 * 0.4) = 0, so the speed set here should last.
  a->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
  Frames(30);
  // On ice it keeps sliding.
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, 4.0f, 0.05f);
  // The sliding box never leaves the ground, so the new value must reach a contact that already
  // exists.
  ice->SetFriction(1);
  EXPECT_FLOAT_EQ(b->GetComponent<Collider2D>()->friction(), 1.0f);
  // The sliding contact now mixes sqrt(1 * 0.4): about 6 m/s2 of braking.
  Frames(60);
  // Braking from 4 at about 6.2 takes some 0.65 s, or 39 steps, so the box has stopped within the
  // 60.
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, 0.0f, 0.05f);
}

TEST_F(MaterialTest, TemplatesNameMaterialsAndBodiesAndCopiesKeepEveryField) {
  UseScratchAssets();
  WriteFile("PhysicsMaterial/Rubber.json", R"({"friction": 0.9, "bounciness": 0.5})");
  // The joint names its body by a path from the root, and that body sits on a child listed after
  // the joint. The numbers for constraints and interpolation are checked below as frozen rotation
  // and Interpolate.
  const auto file = nlohmann::json::parse(R"({
    "name": "Car", "layer": 8,
    "transform": {"position": [0, 2]},
    "components": [
      {"type": "Engine.BoxCollider2D", "size": [2, 0.5], "offset": [0, 0.1], "density": 2},
      {"type": "Engine.Rigidbody2D", "mass": 7, "gravityScale": 0.5, "constraints": 4, "interpolation": 1},
      {"type": "Engine.WheelJoint2D", "connectedBody": "Car/Wheel", "anchor": [0.8, -0.4], "useMotor": true,
       "motor": {"motorSpeed": 500, "maxMotorTorque": 30}, "suspension": {"dampingRatio": 0.5, "frequency": 3, "angle": 90}}
    ],
    "children": [
      {"name": "Wheel", "transform": {"position": [0.8, -0.4]},
       "components": [
         {"type": "Engine.CircleCollider2D", "radius": 0.3, "sharedMaterial": "PhysicsMaterial/Rubber"},
         {"type": "Engine.Rigidbody2D"}
       ]}
    ]})");
  auto roots = ObjectBuilder::Build(file, nullptr, nullptr, "test car");
  ASSERT_EQ(roots.size(), 1u);
  GameObject* car = roots[0];
  GameObject* copy = Instantiate(*car);
  ASSERT_NE(copy, nullptr);
  // The built car and its copy go through the same checks, so a field that is loaded but not
  // copied fails on the second pass.
  for (GameObject* go : {car, copy}) {
    SCOPED_TRACE(go->name());
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 7);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation2D::Interpolate);
    auto* box = go->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), Vector2(2, 0.5f));
    EXPECT_EQ(box->offset(), Vector2(0, 0.1f));
    EXPECT_FLOAT_EQ(box->density(), 2);
    auto* joint = go->GetComponent<WheelJoint2D>();
    GameObject* wheel = go->FindChild("Wheel");
    ASSERT_NE(wheel, nullptr);
    // The wheel is looked up under the same root, so the copy's joint must point to the copy's own
    // wheel and not to the original's.
    EXPECT_EQ(joint->connectedBody(), wheel->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(joint->isConnected());
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, 500);
    EXPECT_FLOAT_EQ(joint->suspension().frequency, 3);
    auto* tyre = wheel->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(tyre->radius(), 0.3f);
    // The material is compared by pointer: copies must go on sharing the loaded one.
    EXPECT_EQ(tyre->sharedMaterial(), Resources::Load<PhysicsMaterial2D>("PhysicsMaterial/Rubber"));
    EXPECT_FLOAT_EQ(tyre->bounciness(), 0.5f);
  }
  // Stepping both cars makes the joints run in the simulation, not just hold the right values.
  Frames(5);
}

TEST_F(MaterialTest, AreaEffectorLiftsWhatIsInsideAndHonoursItsMask) {
  LayerMask::SetLayerName(8, "Player");
  LayerMask::SetLayerName(10, "Prop");
  GameObject* updraft = GameObject::Create("UpDraft");
  updraft->transform()->SetPosition({0, 2});
  auto* area = updraft->AddComponent<BoxCollider2D>();
  // The area covers y from -1 to 5, so both balls start inside it at 0.
  area->SetSize({10, 6});
  area->SetIsTrigger(true);
  area->SetUsedByEffector(true);
  auto* effector = updraft->AddComponent<AreaEffector2D>();
  effector->SetForceAngle(90);
  effector->SetForceMagnitude(30);  // against 9.81 N of weight
  // Only layer 8 is in the mask, so the prop falls through the same area without lift.
  effector->SetColliderMask(LayerMask::GetMask({"Player"}));
  GameObject* car = MakeBall("Car", {-2, 0}, 0.25f);
  car->SetLayer(8);
  GameObject* prop = MakeBall("Prop", {2, 0}, 0.25f);
  prop->SetLayer(10);
  Frames(30);
  // The net upward acceleration is about 30 - 9.81 = 20.2, giving a speed near 10 after 30 steps.
  // The car has risen about 2.5 by then and is still inside the area.
  EXPECT_GT(car->GetComponent<Rigidbody2D>()->velocity().y, 5.0f);
  EXPECT_LT(prop->GetComponent<Rigidbody2D>()->velocity().y, -3.0f);
  // Switched off with its collider, the lift stops.
  area->SetEnabled(false);
  const float vy = car->GetComponent<Rigidbody2D>()->velocity().y;
  Frames(10);
  // Gravity alone takes off about 1.6 in 10 steps, while a lift still acting would have added
  // about 3.4.
  EXPECT_LT(car->GetComponent<Rigidbody2D>()->velocity().y, vy - 1.0f);
}

}  // namespace
