/*
 * Checks how bodies, colliders and transforms stay in step: simulation moves the transform, code
 * that moves the transform moves the body, and settings made on a component reach its body. The
 * tests set up small scenes with MakeGround, MakeBox and MakeBall, run them with Frames and
 * compare poses and velocities within tolerances that leave room for the solver. QuietWorldTest
 * lets a scene come to rest, applies one move and checks the moved object and some of its
 * neighbours. Its parameters reach the scene's objects through the shared map behind Quiet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "PhysicsScene.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using BodyTest = TestSupport::EngineTest;

TEST_F(BodyTest, BoxFallsAndRestsOnTheGroundWithItsTransformFollowing) {
  MakeGround();
  GameObject* box = MakeBox("Box", {0, 3});
  auto* rb = box->GetComponent<Rigidbody2D>();
  // Half a second of falling. The bound of 2.9 only asks that the fall has begun, and does not pin
  // down gravity.
  Frames(30);
  // Falling: the transform follows the body every step.
  EXPECT_LT(box->transform()->position().y, 2.9f);
  EXPECT_FLOAT_EQ(box->transform()->position().y, rb->position().y);
  Frames(150);
  // Resting with its bottom on the line (within the shapes' contact skin).
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.01f);
  EXPECT_NEAR(box->transform()->eulerZ(), 0.0f, 0.5f);
}

TEST_F(BodyTest, TransformMovedByCodeTeleportsTheBodyAndKeepsTheNewPose) {
  MakeGround();
  GameObject* box = MakeBox("Box", {0, 0.5f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  // Lets the box settle, so the move below has to reach a body that was at rest.
  Frames(60);
  box->transform()->SetPosition({10, 3});
  box->transform()->SetEulerZ(30);
  Frames(1);
  EXPECT_NEAR(rb->position().x, 10.0f, 1e-3f);
  // Looser than x, because the step in this frame already lets the body fall a little from its new
  // place.
  EXPECT_NEAR(rb->position().y, 3.0f, 0.01f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  // The physics goes on from the new pose: it falls there and lands.
  Frames(120);
  EXPECT_NEAR(box->transform()->position().x, 10.0f, 0.5f);
  EXPECT_LT(box->transform()->position().y, 0.8f);
  EXPECT_NEAR(rb->position().y, box->transform()->position().y, 1e-5f);
}

TEST_F(BodyTest, ChildBodyMovesWithAParentMovedByCode) {
  GameObject* parent = GameObject::Create("Level");
  GameObject* ball = MakeBall("Ball", {2, 5});
  // Without gravity the ball has no motion of its own, so its new place can only come from the
  // parent: 100 + 2 = 102.
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  ball->transform()->SetParent(parent->transform());
  Frames(2);
  parent->transform()->SetPosition({100, 0});
  Frames(1);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().x, 102.0f, 1e-3f);
  EXPECT_NEAR(ball->transform()->position().x, 102.0f, 1e-3f);
}

TEST_F(BodyTest, FieldsSetBeforeTheObjectIsActiveAreAppliedWhenTheBodyIsMade) {
  GameObject* go = GameObject::Create("Late");
  go->SetActive(false);
  go->transform()->SetPosition({0, 10});
  go->AddComponent<BoxCollider2D>();
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(5);
  rb->SetGravityScale(0);
  rb->SetVelocity({2, 0});
  rb->SetAngularVelocity(90);
  // There is no body yet, so the values set above are held by the component until activation makes
  // one.
  EXPECT_EQ(rb->body(), nullptr);
  go->SetActive(true);
  ASSERT_NE(rb->body(), nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 5);
  Frames(60);
  // 2 m/s for 60 frames of 1/60 s.
  EXPECT_NEAR(rb->position().x, 2.0f, 0.05f);
  EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
  // Damping of 0.05 per second takes a share of 0.05 / 60 off the spin in each step, which leaves
  // about 85.6 of the 90 degrees per second after 60 steps.
  EXPECT_NEAR(rb->angularVelocity(), 90.0f * std::pow(1 - 0.05f / 60, 60), 1.0f);
  // Deactivating removes the body; it comes back at rest where the transform is.
  go->SetActive(false);
  EXPECT_EQ(rb->body(), nullptr);
  go->SetActive(true);
  EXPECT_NEAR(rb->position().x, 2.0f, 0.05f);
  // The velocity set before the first activation was applied, but the one the body had when it was
  // removed does not come back.
  EXPECT_EQ(rb->velocity(), Vector2());
}

TEST_F(BodyTest, MassScalesTheShapesAndDensityPlacesTheCentre) {
  GameObject* go = GameObject::Create("Two");
  auto* left = go->AddComponent<BoxCollider2D>();
  left->SetOffset({-1, 0});
  auto* right = go->AddComponent<BoxCollider2D>();
  right->SetOffset({1, 0});
  right->SetDensity(3);
  auto* rb = go->AddComponent<Rigidbody2D>();
  // This sets the total, and the densities only share it out: 2 on the left and 6 on the right, so
  // the centre is (-1 * 2 + 1 * 6) / 8 = 0.5.
  rb->SetMass(8);
  EXPECT_FLOAT_EQ(rb->mass(), 8);
  // Densities 1:3 over equal boxes at -1 and 1: the centre sits at 0.5.
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-4f);
  // Kept for comparison, since choosing a centre of mass by hand must not change the inertia.
  const float inertia = rb->inertia();
  rb->SetCenterOfMass({0, -0.25f});
  EXPECT_NEAR(rb->centerOfMass().y, -0.25f, 1e-5f);
  EXPECT_NEAR(rb->inertia(), inertia, inertia * 1e-4f);
  go->transform()->SetPosition({3, 4});
  Frames(1);
  // Measured from the body and not from (3, 4), because the body has fallen a little during the
  // frame.
  EXPECT_NEAR(rb->worldCenterOfMass().x, rb->position().x, 1e-4f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, rb->position().y - 0.25f, 1e-4f);
  // Another collider keeps the mass and the chosen centre.
  go->AddComponent<CircleCollider2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 8);
  EXPECT_NEAR(rb->centerOfMass().y, -0.25f, 1e-5f);
}

TEST_F(BodyTest, FrozenPositionHoldsTheBodyButLetsItTurn) {
  GameObject* box = MakeBox("Car", {0, 5});
  auto* rb = box->GetComponent<Rigidbody2D>();
  // Holds the box against gravity too, so y stays at 5, while the rotation is left free for the
  // torque.
  rb->SetConstraints(RigidbodyConstraints2D::FreezePosition);
  rb->AddTorque(20, ForceMode2D::Impulse);
  Frames(60);
  EXPECT_NEAR(rb->position().x, 0.0f, 0.01f);
  EXPECT_NEAR(rb->position().y, 5.0f, 0.01f);
  EXPECT_GT(std::fabs(rb->rotation()), 45.0f);
  // Released, it falls.
  rb->SetConstraints(RigidbodyConstraints2D::None);
  Frames(30);
  EXPECT_LT(rb->position().y, 4.0f);
}

TEST_F(BodyTest, FrozenXOnlyStillFalls) {
  GameObject* box = MakeBox("Box", {0, 5});
  auto* rb = box->GetComponent<Rigidbody2D>();
  // The flags combine with |. Here x and rotation are held and y is free, so the sideways velocity
  // set next must come to nothing while the fall goes on.
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
  rb->SetVelocity({5, 0});
  Frames(30);
  EXPECT_NEAR(rb->position().x, 0.0f, 0.01f);
  EXPECT_LT(rb->position().y, 4.0f);
  EXPECT_NEAR(rb->rotation(), 0.0f, 1e-3f);
}

TEST_F(BodyTest, MovePositionReachesTheTargetInOneStepAndLeavesNoVelocity) {
  GameObject* go = MakeBox("Platform", {0, 0});
  auto* rb = go->GetComponent<Rigidbody2D>();
  // Gravity does not pull a kinematic body, so between the moves it should stay exactly where it
  // was put.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_TRUE(rb->isKinematic());
  Frames(1);
  rb->MovePosition({1, 1.5f});
  Frames(1);
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 1.5f, 1e-4f);
  EXPECT_EQ(rb->velocity(), Vector2());
  // A velocity left over from the move would carry the box past x = 1 in these frames.
  Frames(5);
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
  // Farther than one step can carry it: it is placed there.
  rb->MovePosition({40, 0});
  Frames(1);
  EXPECT_NEAR(rb->position().x, 40.0f, 1e-4f);
  EXPECT_EQ(rb->velocity(), Vector2());
}

TEST_F(BodyTest, MoveRotationTakesTheShortWayRound) {
  GameObject* go = MakeBox("Car", {0, 5});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetRotation(-10);
  Frames(1);
  // 355 is -5 in the next turn: a 5-degree turn, not 365.
  rb->MoveRotation(355);
  Frames(1);
  // The angle counts on from -10 to -5 and does not jump to 355, although both name the same
  // direction.
  EXPECT_NEAR(rb->rotation(), -5.0f, 0.01f);
  EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-3f);
}

TEST_F(BodyTest, ImpulseChangesVelocityAtOnceAndForceActsInTheNextStep) {
  GameObject* go = MakeBall("Ball", {0, 0}, 0.5f, 2);
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // The impulse is divided by the mass, 4 / 2 = 2 m/s, and can be read before any frame runs.
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  rb->AddForce({120, 0});
  Frames(1);
  // One step of 120 N on 2 kg: +1 m/s; the force is gone after the step.
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
  // An off-centre push also turns it.
  rb->AddForceAtPosition({0, 1}, rb->position() + Vector2{0.5f, 0}, ForceMode2D::Impulse);
  EXPECT_GT(rb->angularVelocity(), 0.0f);
  // The point lies to the right of the centre, so a counter-clockwise turn adds upward speed to
  // the body's own.
  EXPECT_GT(rb->GetPointVelocity(rb->position() + Vector2{0.5f, 0}).y, rb->velocity().y);
}

TEST_F(BodyTest, DestroyingTheBodyLeavesItsCollidersStatic) {
  GameObject* go = MakeBox("Box", {0, 2});
  auto* rb = go->GetComponent<Rigidbody2D>();
  auto* collider = go->GetComponent<BoxCollider2D>();
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  Destroy(rb);
  // Destroy waits for the end of the frame, so the component is still there until one has run.
  Frames(2);
  EXPECT_EQ(go->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(collider->isAttached());
  // A static box now: another box lands on it.
  GameObject* top = MakeBox("Top", {0, 4});
  Frames(120);
  // The static box reaches from about 1.5 to 2.5, so the centre of a box lying on it is at 3.
  EXPECT_NEAR(top->transform()->position().y, 3.0f, 0.05f);
}

TEST_F(BodyTest, BodyAddedAfterItsColliderTakesItOver) {
  GameObject* go = GameObject::Create("Later");
  auto* collider = go->AddComponent<CircleCollider2D>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  auto* rb = go->AddComponent<Rigidbody2D>();
  // The body takes over the existing collider as soon as it is added, before any frame.
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  Frames(10);
  EXPECT_LT(rb->position().y, 0.0f);
}

TEST_F(BodyTest, BodyThatIsNotSimulatedNeitherMovesNorTouches) {
  MakeGround();
  GameObject* box = MakeBox("Box", {0, 0.6f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  Frames(30);
  ASSERT_TRUE(rb->IsTouching(*GameObject::Find("Ground")->GetComponent<Collider2D>()));
  rb->SetSimulated(false);
  // The contact ends with the call itself, with no step in between.
  EXPECT_FALSE(rb->IsTouching(*GameObject::Find("Ground")->GetComponent<Collider2D>()));
  const float y = rb->position().y;
  Frames(30);
  EXPECT_FLOAT_EQ(rb->position().y, y);
  // Nothing lands on it either: a ball falls through it onto the ground.
  GameObject* ball = MakeBall("Ball", {0, 3}, 0.2f);
  Frames(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.2f, 0.03f);
  // The ball lies where the box is, so leaving it there would keep the box from settling at 0.5
  // once it is solid again.
  Destroy(ball);
  rb->SetSimulated(true);
  Frames(30);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, SleepsAtRestAndWakesWhenPushed) {
  MakeGround();
  GameObject* box = MakeBox("Box", {0, 0.5f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  // Two seconds, enough for the box to settle and then fall asleep.
  Frames(120);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_TRUE(rb->IsAwake());
  rb->AddForce({0, 30}, ForceMode2D::Impulse);
  Frames(1);
  EXPECT_GT(rb->position().y, 0.55f);
}

// A world where everything has come to rest and nothing has moved for a while, then one
// thing moved by code: the world must still notice that one move.
struct QuietMove {
  // Also becomes the name of the test case, so it may hold only letters, digits and underscores.
  const char* name;
  // Takes no object. The parameters are made before any scene exists, so the function looks its
  // object up with Named when it is called.
  std::function<void()> move;
  const char* object;  // whose body (or, without one, whose shape) must be there
  Vector2 expected;
};

// GoogleTest finds this by its argument type and prints the name in its messages in place of raw
// bytes.
void PrintTo(const QuietMove& m, std::ostream* os) { *os << m.name; }

class QuietWorldTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<QuietMove> {};

// The objects of the quiet world by name (the ball is a child of the level).
std::map<std::string, GameObject*>& Quiet() {
  // Outlives the single test, while the objects it points to do not. Each run therefore replaces
  // the whole map before anything looks a name up.
  static std::map<std::string, GameObject*> objects;
  return objects;
}
// An unknown name makes at throw std::out_of_range.
GameObject* Named(const char* name) { return Quiet().at(name); }

TEST_P(QuietWorldTest, OneMoveByCodeIsFollowed) {
  MakeGround();
  MakeBox("Box", {0, 0.5f});
  GameObject* level = GameObject::Create("Level");
  GameObject* ball = MakeBall("Ball", {2, 5});
  auto* ballBody = ball->GetComponent<Rigidbody2D>();
  ballBody->SetGravityScale(0);
  // An interpolated body also writes its transform in frames without a step, so the second frame
  // below could put the ball back where it was.
  ballBody->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  ball->transform()->SetParent(level->transform());
  GameObject* post = MakeBox("Post", {5, 2});
  post->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* sign = GameObject::Create("Sign");
  sign->transform()->SetPosition({-5, 1});
  sign->AddComponent<BoxCollider2D>();
  // Must be filled before move is called, as the parameters find their objects here.
  Quiet() = {{"Box", GameObject::Find("Box")}, {"Level", level}, {"Ball", ball}, {"Post", post}, {"Sign", sign}};
  Frames(120);
  // Makes sure the scene is really at rest; with a body still awake the case would not test what
  // it is for.
  for (const char* name : {"Box", "Ball", "Post"}) ASSERT_TRUE(Named(name)->GetComponent<Rigidbody2D>()->IsSleeping()) << name;

  GetParam().move();
  // A frame with a step, then one without (half a step of time each way round).
  Frames(1);
  Frames(1, 1.0f / 120.0f);
  GameObject* go = Named(GetParam().object);
  EXPECT_NEAR(go->transform()->position().x, GetParam().expected.x, 1e-3f);
  EXPECT_NEAR(go->transform()->position().y, GetParam().expected.y, 0.02f);
  if (auto* rb = go->GetComponent<Rigidbody2D>()) {
    EXPECT_NEAR(rb->position().x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(rb->position().y, GetParam().expected.y, 0.02f);
  } else {
    // Without a body only the shape can be asked, so a query at the expected point must find this
    // very collider.
    EXPECT_EQ(Physics2D::OverlapPoint(GetParam().expected), go->GetComponent<Collider2D>());
  }
  // And the others stay where they rest.
  EXPECT_NEAR(Named("Box")->transform()->position().y, GetParam().object == std::string("Box") ? GetParam().expected.y : 0.5f, 0.03f);
  // The sign must be at its old place exactly when it is not the object moved. In its own case
  // this also checks that no shape of it stays behind.
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 1}) == Named("Sign")->GetComponent<Collider2D>(), GetParam().object != std::string("Sign"));
}

// The cases move a sleeping body by its transform and by its own setter, a ball through its
// parent, a static body, and a collider that has no body. In the parent case the ball stood at (2,
// 5) under a level at the origin, so moving the level to x = 100 must bring it to (102, 5).
INSTANTIATE_TEST_SUITE_P(
    BodyTest, QuietWorldTest,
    ::testing::Values(
        QuietMove{"SleepingBodyMovedByItsTransform", [] { Named("Box")->transform()->SetPosition({8, 0.5f}); }, "Box", {8, 0.5f}},
        QuietMove{"SleepingBodyMovedThroughItsBody", [] { Named("Box")->GetComponent<Rigidbody2D>()->SetPosition({-8, 0.5f}); },
                  "Box", {-8, 0.5f}},
        QuietMove{"ParentOfASleepingInterpolatedBodyMoved", [] { Named("Level")->transform()->SetPosition({100, 0}); }, "Ball",
                  {102, 5}},
        QuietMove{"StaticBodyMovedByItsTransform", [] { Named("Post")->transform()->SetPosition({5, 9}); }, "Post", {5, 9}},
        QuietMove{"ColliderWithoutABodyMoved", [] { Named("Sign")->transform()->SetPosition({-5, 20}); }, "Sign", {-5, 20}}),
    [](const ::testing::TestParamInfo<QuietMove>& info) { return std::string(info.param.name); });

}  // namespace
