/*
 * Drives small scenes through real physics steps and checks which contact callbacks arrive, in
 * what order and with what data. Most tests attach a ContactLog to one or both sides, run Frames,
 * then read either the shared text log, whose lines look like "Box.Enter:Ground", or the
 * Collision2D records each component kept. The scenes cover landing, lifting off, triggers, child
 * colliders, ignored layers, and objects destroyed or disabled inside a handler. Later tests check
 * that two colliders touching through several shapes still count as one pair. Frame counts matter:
 * a default frame runs one step, so each wait must outlast the fall before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "PhysicsScene.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "support/ParamNames.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using ContactTest = LoggedTest;

TEST_F(ContactTest, EnterThenStayEachStepThenExit) {
  GameObject* ground = MakeGround();
  ground->AddComponent<ContactLog>()->log = &log;
  // The unit box rests with its centre at 0.5, so it starts 0.1 above the ground. That fall takes
  // about 0.14 s, or 9 steps, well inside the 20 frames below.
  GameObject* box = MakeBox("Box", {0, 0.6f});
  auto* boxLog = box->AddComponent<ContactLog>();
  boxLog->log = &log;
  Frames(20);
  ASSERT_EQ(Count(log, "Box.Enter:Ground"), 1);
  ASSERT_EQ(Count(log, "Ground.Enter:Box"), 1);
  // The counts above are asserted first because an index means nothing if the line was never
  // logged.
  const int enter = IndexOf(log, "Box.Enter:Ground");
  const int firstStay = IndexOf(log, "Box.Stay:Ground");
  ASSERT_GE(firstStay, 0);
  EXPECT_LT(enter, firstStay);
  // The exact landing step is not fixed here, so the Stay count is taken as a baseline and only
  // its growth is checked.
  const int stays = Count(log, "Box.Stay:Ground");
  // While it is awake, every step after the Enter brings one Stay.
  Frames(10);
  EXPECT_EQ(Count(log, "Box.Stay:Ground"), stays + 10);
  EXPECT_EQ(Count(log, "Box.Exit:Ground"), 0);

  // Lifted away: one Exit each, then nothing.
  box->transform()->SetPosition({0, 5});
  Frames(2);
  EXPECT_EQ(Count(log, "Box.Exit:Ground"), 1);
  EXPECT_EQ(Count(log, "Ground.Exit:Box"), 1);
  EXPECT_LT(IndexOf(log, "Box.Stay:Ground"), IndexOf(log, "Box.Exit:Ground"));
  // The box falls again from height 5 but gets nowhere near the ground in these frames, so an
  // unchanged log size proves no callback of any kind follows the Exit.
  const size_t lines = log.size();
  Frames(5);
  EXPECT_EQ(log.size(), lines);
  ASSERT_EQ(boxLog->exits.size(), 1u);
  // An Exit carries no contact points, since nothing touches any more, yet it must still name the
  // collider that was left.
  EXPECT_EQ(boxLog->exits[0].contactCount, 0);
  EXPECT_EQ(boxLog->exits[0].collider.get(), ground->GetComponent<Collider2D>());
}

TEST_F(ContactTest, HardHitReportsTheImpactVelocityAndImpulse) {
  GameObject* ground = MakeGround();
  auto* groundLog = ground->AddComponent<ContactLog>();
  const float mass = 2, drop = 5;
  // The centre starts at 5.5, which puts the lower face exactly 5 above the ground. The fall takes
  // about 1.01 s, or 61 steps, so 90 frames include the landing.
  GameObject* box = MakeBox("Box", {0, 0.5f + drop}, {1, 1}, mass);
  auto* boxLog = box->AddComponent<ContactLog>();
  Frames(90);
  ASSERT_EQ(boxLog->enters.size(), 1u);
  const Collision2D& hit = boxLog->enters[0];
  // Free fall gives sqrt(2 * 9.81 * 5), about 9.9. The 5% tolerance below leaves about 0.5 for the
  // fall being cut into steps.
  const float speed = std::sqrt(2 * 9.81f * drop);
  // Seen from the box: the ground comes up at it, and the normal points at the box.
  EXPECT_NEAR(hit.relativeVelocity.y, speed, speed * 0.05f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 0.01f);
  EXPECT_EQ(hit.collider.get(), ground->GetComponent<Collider2D>());
  // The plain fields describe the other side and the "other" fields describe the listener's own
  // side, so swapping them would break handlers.
  EXPECT_EQ(hit.otherCollider.get(), box->GetComponent<Collider2D>());
  // The ground has a collider but no body. gameObject() must therefore still find the ground when
  // rigidbody is null.
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  EXPECT_EQ(hit.otherRigidbody.get(), box->GetComponent<Rigidbody2D>());
  EXPECT_EQ(hit.gameObject(), ground);
  ASSERT_EQ(hit.contactCount, 2);
  // The box lands flat on two corners, which share the impulse, so only the sum over both points
  // can be compared with the momentum of 2 * 9.9, about 19.8.
  float impulse = 0;
  for (const ContactPoint2D& p : hit.contacts()) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.relativeVelocity.y, speed, speed * 0.05f);
    impulse += p.normalImpulse;
  }
  // A dead stop (no bounce): the impulse takes away the box's momentum.
  EXPECT_NEAR(impulse, mass * speed, mass * speed * 0.1f);
  // Valid indexes are 0 and 1, so 2 is the first one past the end and must throw rather than
  // return a stale point.
  EXPECT_THROW(hit.GetContact(2), std::out_of_range);

  // The ground hears the same hit from its side.
  ASSERT_EQ(groundLog->enters.size(), 1u);
  const Collision2D& seen = groundLog->enters[0];
  // The same hit with the roles swapped: velocity and normal change sign, and the body that was
  // "other" for the box is now the plain rigidbody.
  EXPECT_NEAR(seen.relativeVelocity.y, -speed, speed * 0.05f);
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(seen.rigidbody.get(), box->GetComponent<Rigidbody2D>());
  EXPECT_EQ(seen.gameObject(), box);
}

TEST_F(ContactTest, TriggerHearsEnterAndExitOfABodyPassingThrough) {
  GameObject* area = GameObject::Create("Area");
  area->transform()->SetPosition({0, 0});
  auto* areaCollider = area->AddComponent<BoxCollider2D>();
  // The area spans y from -0.5 to 0.5. A ball of radius 0.25 falling from 3 overlaps it while its
  // centre is between 0.75 and -0.75, roughly steps 41 to 52 of the 120.
  areaCollider->SetSize({4, 1});
  areaCollider->SetIsTrigger(true);
  area->AddComponent<ContactLog>()->log = &log;
  GameObject* ball = MakeBall("Ball", {0, 3}, 0.25f);
  ball->AddComponent<ContactLog>()->log = &log;
  Frames(120);
  EXPECT_EQ(Count(log, "Area.TriggerEnter:Ball"), 1);
  EXPECT_EQ(Count(log, "Ball.TriggerEnter:Area"), 1);
  EXPECT_EQ(Count(log, "Area.TriggerExit:Ball"), 1);
  EXPECT_EQ(Count(log, "Ball.TriggerExit:Area"), 1);
  EXPECT_GT(Count(log, "Area.TriggerStay:Ball"), 0);
  EXPECT_LT(IndexOf(log, "Area.TriggerEnter:Ball"), IndexOf(log, "Area.TriggerStay:Ball"));
  EXPECT_LT(IndexOf(log, "Area.TriggerStay:Ball"), IndexOf(log, "Area.TriggerExit:Ball"));
  // It fell through: triggers do not stop anything.
  EXPECT_LT(ball->transform()->position().y, -1.0f);
  // A trigger pair must be reported through the trigger callbacks alone, never as a collision as
  // well.
  EXPECT_EQ(Count(log, "Area.Enter:Ball"), 0);
}

TEST_F(ContactTest, ChildColliderContactsReachItsObjectAndTheBodyObject) {
  MakeGround();
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({0, 2});
  // The car has a body but no collider, and the zone has a collider but no body. The zone's shape
  // therefore belongs to the car's body, and both objects should hear its contacts.
  car->AddComponent<Rigidbody2D>();
  car->AddComponent<ContactLog>()->log = &log;
  GameObject* zone = GameObject::Create("Zone");
  // Passing false and then setting the local position puts the zone's centre at world height 1.5,
  // half a unit below the car.
  zone->transform()->SetParent(car->transform(), false);
  zone->transform()->SetLocalPosition({0, -0.5f});
  zone->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  zoneLog->log = &log;
  EXPECT_EQ(zone->GetComponent<Collider2D>()->attachedRigidbody(), car->GetComponent<Rigidbody2D>());
  Frames(90);
  EXPECT_EQ(Count(log, "Zone.Enter:Ground"), 1);
  EXPECT_EQ(Count(log, "Car.Enter:Ground"), 1);
  ASSERT_EQ(zoneLog->enters.size(), 1u);
  // The record names the child's collider but the parent's body, so a handler can tell which part
  // of a compound body was hit.
  EXPECT_EQ(zoneLog->enters[0].otherCollider.get(), zone->GetComponent<Collider2D>());
  EXPECT_EQ(zoneLog->enters[0].otherRigidbody.get(), car->GetComponent<Rigidbody2D>());
  // The body rests on its child's box: 0.5 below the body, 0.25 half height.
  EXPECT_NEAR(car->transform()->position().y, 0.75f, 0.03f);
}

TEST_F(ContactTest, IgnoredLayerPairsPassThroughEachOther) {
  LayerMask::SetLayerName(8, "Player");
  LayerMask::SetLayerName(9, "Ground");
  LayerMask::SetLayerName(10, "Prop");
  GameObject* ground = MakeGround();
  ground->SetLayer(9);
  // The car and the prop start at the same height over the same ground and differ only in layer,
  // so the prop shows that ignoring one pair leaves others colliding.
  GameObject* car = MakeBox("Car", {-2, 1});
  car->SetLayer(8);
  GameObject* prop = MakeBox("Prop", {2, 1});
  prop->SetLayer(10);
  Physics2D::IgnoreLayerCollision(8, 9);
  // The query swaps the arguments on purpose: a pair is ignored in both directions.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 9));
  Frames(60);
  EXPECT_LT(car->transform()->position().y, -1.0f);
  EXPECT_NEAR(prop->transform()->position().y, 0.5f, 0.03f);

  // Switching a pair off while touching lets go at the next step.
  Physics2D::IgnoreLayerCollision(10, 9);
  Frames(30);
  // With the ground gone from under it, the prop falls about 1.2 in 30 steps, from 0.5 to around
  // -0.7.
  EXPECT_LT(prop->transform()->position().y, 0.0f);
  // Passing false makes the pair collide again. The pair 10 and 9 stays ignored, and the last part
  // of this test relies on that.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));

  // A layer changed by game code is picked up too.
  GameObject* other = MakeBox("Late", {6, 0.6f});
  Frames(30);
  EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.03f);
  // The box is already resting on the ground when it moves to layer 10, so the change has to end
  // an existing contact, not just prevent new ones.
  other->SetLayer(10);
  Frames(30);
  EXPECT_LT(other->transform()->position().y, 0.0f);
}

TEST_F(ContactTest, LayerSettingsFileIsReadByName) {
  LayerMask::SetLayerName(8, "Player");
  LayerMask::SetLayerName(12, "Boss");
  TestSupport::LogCapture logs;
  // Entries may mix names and layer numbers. Entry 2 has an unknown name and entry 3 is not a
  // pair; both are logged by their zero-based index, while the good entries before them still
  // apply.
  Physics2D::LoadSettings(nlohmann::json::parse(
      R"({"ignoreLayerCollisions": [["Player", "Player"], ["Boss", 8], ["Nowhere", "Player"], "Player"]})"));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 12));
  // Boss was only paired with Player, so it must still collide with itself.
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 12));
  EXPECT_TRUE(logs.Contains("entry 2"));
  EXPECT_TRUE(logs.Contains("entry 3"));
  // A value of the wrong type is reported in the log instead of throwing.
  Physics2D::LoadSettings(nlohmann::json::parse(R"({"ignoreLayerCollisions": 3})"));
  EXPECT_TRUE(logs.Contains("must be a list"));
}

// Destroys another object when it is hit.
class Smasher : public Behaviour {
 public:
  // The reference reads as empty once its object is gone, which is what the check in the handler
  // depends on.
  Ref<GameObject> victim;
  int enters = 0;
  void OnCollisionEnter2D(const Collision2D&) override {
    ++enters;
    if (victim) Destroy(victim.get());
  }
};

TEST_F(ContactTest, DestroyingAnObjectInAnEnterHandlerIsSafeAndTheSurvivorHearsTheExit) {
  GameObject* ground = MakeGround();
  ground->AddComponent<ContactLog>()->log = &log;
  // Both land in the same step; the first one's handler destroys the second.
  GameObject* a = MakeBox("A", {-2, 0.6f});
  GameObject* b = MakeBox("B", {2, 0.6f});
  b->AddComponent<ContactLog>()->log = &log;
  // Each box targets the other, so whichever handler runs first destroys an object whose own Enter
  // is still due in that step.
  a->AddComponent<Smasher>()->victim = b;
  b->AddComponent<Smasher>()->victim = a;
  Ref<GameObject> refA = a, refB = b;
  Frames(10);
  // Both can only be gone if both handlers ran, so destroying a box in the first handler does not
  // cancel the Enter of the second.
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // Every Enter the ground heard has its Exit once the other object went.
  EXPECT_EQ(Count(log, "Ground.Enter:A"), Count(log, "Ground.Exit:A"));
  EXPECT_EQ(Count(log, "Ground.Enter:B"), Count(log, "Ground.Exit:B"));
  // Without this total the two comparisons above would also pass with no callbacks at all, as 0
  // equals 0.
  EXPECT_EQ(Count(log, "Ground.Enter:A") + Count(log, "Ground.Enter:B"), 2);
  // These extra steps run with both boxes gone, so a contact still pointing at either would show
  // up here.
  Frames(10);
}

TEST_F(ContactTest, DisablingAColliderInAHandlerEndsItsContactsInOrder) {
  GameObject* ground = MakeGround();
  ground->AddComponent<ContactLog>()->log = &log;

  // Turns off its own collider from inside the callback, so the contact ends while its Enter is
  // still being delivered.
  class Vanish : public Behaviour {
   public:
    void OnCollisionEnter2D(const Collision2D&) override { GetComponent<Collider2D>()->SetEnabled(false); }
  };
  GameObject* box = MakeBox("Box", {0, 0.6f});
  box->AddComponent<Vanish>();
  // The log is added after Vanish and must still hear the Enter, even if the collider is already
  // disabled by then.
  box->AddComponent<ContactLog>()->log = &log;
  Frames(20);
  // The box heard its Enter, then nothing more; the ground heard Enter and Exit.
  EXPECT_EQ(Count(log, "Box.Enter:Ground"), 1);
  EXPECT_EQ(Count(log, "Box.Exit:Ground"), 0);
  EXPECT_EQ(Count(log, "Ground.Exit:Box"), 1);
  EXPECT_EQ(Count(log, "Ground.Stay:Box"), 0);
  Frames(30);
  EXPECT_LT(box->transform()->position().y, 0.0f);  // no collider: it falls through
}

TEST_F(ContactTest, DestroyedObjectSendsExitToTheSurvivorWhileStillReadable) {
  GameObject* ground = MakeGround();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* box = MakeBox("Box", {0, 0.6f});
  // Layer 10 serves as a marker that the Exit handler below can read back from the leaving object.
  box->SetLayer(10);
  Frames(20);
  ASSERT_EQ(groundLog->enters.size(), 1u);

  // Reads the other object during the callback itself. A result of -1 means no Exit came, -2 means
  // the object could no longer be reached, and 10 means it was still readable.
  class LayerOfLeaver : public Behaviour {
   public:
    int layer = -1;
    void OnCollisionExit2D(const Collision2D& c) override { layer = c.gameObject() ? c.gameObject()->layer() : -2; }
  };
  auto* reader = ground->AddComponent<LayerOfLeaver>();
  Destroy(box);
  Frames(1);
  ASSERT_EQ(groundLog->exits.size(), 1u);
  EXPECT_EQ(reader->layer, 10);
  // Afterwards the record's references read as gone.
  EXPECT_EQ(groundLog->exits[0].collider.get(), nullptr);
}

TEST_F(ContactTest, ResetWithTouchingBodiesIsClean) {
  MakeGround();
  // Boxes one unit wide stand 1.5 apart, so they touch only the ground, and all five have landed
  // when the reset comes.
  for (int i = 0; i < 5; ++i) MakeBox("Box", {i * 1.5f, 0.6f});
  Frames(10);
  Runtime::Reset();
  MakeGround();
  GameObject* box = MakeBox("Again", {0, 0.6f});
  Frames(30);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
}

// ---- contacts per collider pair ----

// Keeps its body moving sideways at a set speed, leaving the vertical to gravity.
class Slider : public Behaviour {
 public:
  float speed = 0;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    // Setting x every step cancels the slowing from friction. Keeping y lets gravity and the later
    // jump work; writing 0 there would hold the box in the air.
    rb->SetVelocity({speed, rb->velocity().y});
  }
};

TEST_F(ContactTest, BoxSlidingOverTheVerticesOfAGroundLineStaysOnItUntilItJumps) {
  // A flat line with a vertex every metre: one Box2D contact per segment.
  std::vector<Vector2> points;
  // This makes 25 points and so 24 segments, enough for the slide to cross several joins.
  for (int x = -12; x <= 12; ++x) points.push_back({static_cast<float>(x), 0});
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<EdgeCollider2D>()->SetPoints(points);
  ground->AddComponent<ContactLog>()->log = &log;
  // The box starts 0.05 above the line and lands after about 6 steps, within the first 10 frames.
  GameObject* box = MakeBox("Box", {-8, 0.55f});
  auto* boxLog = box->AddComponent<ContactLog>();
  boxLog->log = &log;
  box->AddComponent<Slider>()->speed = 4;
  Frames(10);
  ASSERT_EQ(Count(log, "Box.Enter:Ground"), 1);
  const int stays = Count(log, "Box.Stay:Ground");

  Frames(60);
  // At speed 4, 70 steps cover about 4.7, taking the box from -8 to around -3.3.
  EXPECT_GT(box->transform()->position().x, -4.5f);  // across several vertices
  EXPECT_EQ(Count(log, "Box.Enter:Ground"), 1);
  EXPECT_EQ(Count(log, "Ground.Enter:Box"), 1);
  EXPECT_EQ(Count(log, "Box.Exit:Ground"), 0);
  EXPECT_EQ(Count(log, "Ground.Exit:Box"), 0);
  // One Stay a step for the pair, however many segments it touches.
  EXPECT_EQ(Count(log, "Box.Stay:Ground"), stays + 60);
  for (const Collision2D& stay : boxLog->stays) {
    ASSERT_GE(stay.contactCount, 1);
    // A normal that is not straight up would mean the box had caught on the end of a segment.
    for (const ContactPoint2D& p : stay.contacts()) EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
    // Seen from the box, the ground slides backwards, hence the minus sign.
    EXPECT_NEAR(stay.relativeVelocity.x, -4.0f, 0.1f);
  }

  // Slider rewrites x with the same 4 but keeps y, so the upward speed of 8 survives the next
  // step.
  box->GetComponent<Rigidbody2D>()->SetVelocity({4, 8});
  Frames(10);
  EXPECT_EQ(Count(log, "Box.Exit:Ground"), 1);
  EXPECT_EQ(Count(log, "Ground.Exit:Box"), 1);
  EXPECT_EQ(Count(log, "Box.Enter:Ground"), 1);
}

TEST_F(ContactTest, BallInAVeeHearsBothSidesAsOneContact) {
  GameObject* ground = GameObject::Create("Ground");
  // Both sides slope at 45 degrees, so each normal has components of size sqrt(0.5), about 0.707,
  // with x pointing inwards from its side.
  ground->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 3}, {0, 0}, {3, 3}});
  auto* groundLog = ground->AddComponent<ContactLog>();
  groundLog->log = &log;
  GameObject* ball = MakeBall("Ball", {0, 2});
  auto* ballLog = ball->AddComponent<ContactLog>();
  Frames(40);
  // It lands on both segments in the same step: one Enter with both points and the
  // impulse each side took.
  ASSERT_EQ(ballLog->enters.size(), 1u);
  const Collision2D& hit = ballLog->enters[0];
  ASSERT_EQ(hit.contactCount, 2);
  // A negative product means the two x values have opposite signs: one point lies on each side of
  // the vee.
  EXPECT_LT(hit.GetContact(0).point.x * hit.GetContact(1).point.x, 0.0f);
  for (const ContactPoint2D& p : hit.contacts()) {
    EXPECT_GT(p.normalImpulse, 0.0f);
    EXPECT_NEAR(p.normal.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(std::fabs(p.normal.x), std::sqrt(0.5f), 1e-3f);
  }
  EXPECT_LT(hit.GetContact(0).normal.x * hit.GetContact(1).normal.x, 0.0f);
  ASSERT_FALSE(ballLog->stays.empty());
  const Collision2D& resting = ballLog->stays.back();
  ASSERT_EQ(resting.contactCount, 2);
  EXPECT_LT(resting.GetContact(0).point.x * resting.GetContact(1).point.x, 0.0f);
  ASSERT_EQ(groundLog->enters.size(), 1u);
  EXPECT_EQ(groundLog->enters[0].contactCount, 2);
  // For the ground the normals are reversed and point down, away from the ball.
  for (const ContactPoint2D& p : groundLog->enters[0].contacts()) EXPECT_LT(p.normal.y, 0.0f);

  // Destroyed while touching both: the ground hears one Exit.
  Destroy(ball);
  Frames(2);
  EXPECT_EQ(Count(log, "Ground.Exit:Ball"), 1);
  EXPECT_EQ(Count(log, "Ground.Enter:Ball"), 1);
}

// A ball crossing a notched block made of two convex pieces, the one or the other a trigger.
class TriggerAcrossTwoShapes : public LoggedTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerAcrossTwoShapes, EntersOnceStaysOnceAStepAndExitsOnce) {
  const bool moverIsTrigger = GetParam();
  GameObject* block = GameObject::Create("Block");
  auto* shape = block->AddComponent<PolygonCollider2D>();
  // The notch at (0, 0) makes the outline concave, so it has to be split into two convex pieces.
  shape->SetPoints({{-2, -1}, {2, -1}, {2, 1}, {0, 0}, {-2, 1}});
  shape->SetIsTrigger(!moverIsTrigger);
  auto* blockLog = block->AddComponent<ContactLog>();
  blockLog->log = &log;
  ASSERT_EQ(shape->shapeCount(), 2);
  // The ball spans y from -0.75 to -0.25, below the notch, so it passes from one piece into the
  // other without leaving the block.
  GameObject* ball = MakeBall("Ball", {-4, -0.5f}, 0.25f);
  ball->GetComponent<Collider2D>()->SetIsTrigger(moverIsTrigger);
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  // At speed 5 with no gravity it travels 10 units in 120 steps, ending near x = 6. It overlaps
  // the block for 4.5 units, about 54 steps, hence the bound of 30 Stays below.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  ball->AddComponent<ContactLog>()->log = &log;
  for (int frame = 0; frame < 120; ++frame) {
    // Checked frame by frame, because a total could hide a step at the seam where both pieces
    // reported a Stay.
    const int before = blockLog->triggerStays;
    Frames(1);
    ASSERT_LE(blockLog->triggerStays - before, 1) << "frame " << frame;
  }
  EXPECT_GT(ball->transform()->position().x, 3.0f);  // it went right through
  EXPECT_GT(blockLog->triggerStays, 30);
  for (const char* line : {"Block.TriggerEnter:Ball", "Ball.TriggerEnter:Block", "Block.TriggerExit:Ball",
                           "Ball.TriggerExit:Block"})
    EXPECT_EQ(Count(log, line), 1) << line;
  EXPECT_LT(IndexOf(log, "Block.TriggerEnter:Ball"), IndexOf(log, "Block.TriggerStay:Ball"));
  EXPECT_LT(IndexOf(log, "Block.TriggerStay:Ball"), IndexOf(log, "Block.TriggerExit:Ball"));
}

INSTANTIATE_TEST_SUITE_P(ContactTest, TriggerAcrossTwoShapes, ::testing::Values(true, false),
                         TestSupport::NamedBy([](bool mover) { return mover ? "mover is trigger" : "block is trigger"; }));

}  // namespace
