/*
 * Turns Box2D's contact reports, which come per fixture, into Enter, Stay and Exit events per pair
 * of colliders, and delivers them to the behaviours on both sides. BeginContact and EndContact
 * keep pairs_ up to date and queue Enters and Exits, PostSolve adds impulses to waiting Enters,
 * and CollectStays adds events for pairs that go on touching. Flush then delivers the queue in
 * order and empties it. Handlers may change the queue meanwhile, so cursor_ and delivering_ mark
 * what has already gone out.
 */
#include "engine/physics/ContactDispatcher.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Box2DLinks.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

namespace {

// Clears the delivering flag however the loop ends.
struct DeliveryScope {
  bool& flag;
  explicit DeliveryScope(bool& f) : flag(f) { flag = true; }
  ~DeliveryScope() { flag = false; }
};

bool SamePair(const Collider2D* a, const Collider2D* b, const Collider2D* x, const Collider2D* y) {
  return (a == x && b == y) || (a == y && b == x);
}

// +1 when the contact sees the colliders in the given order, -1 when the other way round.
float Orientation(const b2Contact* contact, const Collider2D* a) {
  return ColliderOf(contact->GetFixtureA()) == a ? 1.0f : -1.0f;
}
}  // namespace

// Finds the pair in either order. The pointer is good only until pairs_ next gains or loses an
// entry.
ContactDispatcher::Pair* ContactDispatcher::FindPair(const Collider2D* a, const Collider2D* b) {
  for (Pair& p : pairs_)
    if (SamePair(p.a, p.b, a, b)) return &p;
  return nullptr;
}

ContactDispatcher::Event* ContactDispatcher::Waiting(Kind kind, const Collider2D* a, const Collider2D* b) {
  // The event being delivered right now counts as gone out.
  for (size_t i = delivering_ ? cursor_ + 1 : cursor_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.kind == kind && !e.cancelled && SamePair(e.a, e.b, a, b)) return &e;
  }
  return nullptr;
}

ContactDispatcher::Event& ContactDispatcher::Queue(Kind kind, const Pair& pair, b2Contact* contact) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  Event& e = events_.emplace_back();
  e.kind = kind;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = pair.a;
  e.b = pair.b;
  // Box2D may hold the fixtures in the opposite order to the pair. The sign makes this b's
  // velocity minus a's in both cases.
  e.relativeVelocity = ToVec(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity()) *
                       Orientation(contact, pair.a);
  return e;
}

void ContactDispatcher::AddPoints(Event& e, b2Contact* contact) {
  if (e.trigger) return;
  const b2Manifold* m = contact->GetManifold();
  // The points are cut to the room left: an event one short of kMaxPoints takes one point of a
  // two-point manifold.
  const int n = std::min(m->pointCount, kMaxPoints - e.count);
  if (n <= 0) return;  // no room left in a Collision2D
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  const b2Body* ba = contact->GetFixtureA()->GetBody();
  const b2Body* bb = contact->GetFixtureB()->GetBody();
  const float sign = Orientation(contact, e.a);
  // Remembers which run of points came from this contact, so PostSolve can find it. Two contacts
  // of two points each give runs starting at 0 and 2.
  e.parts[e.partCount++] = {contact, e.count, n};
  for (int i = 0; i < n; ++i) {
    const int k = e.count + i;
    e.points[k] = ToVec(world.points[i]);
    // Box2D's normal runs from fixture A to fixture B; after the sign it runs from e.a to e.b.
    e.normals[k] = ToVec(world.normal) * sign;
    e.separation[k] = world.separations[i];
    e.pointVelocity[k] = ToVec(bb->GetLinearVelocityFromWorldPoint(world.points[i]) -
                               ba->GetLinearVelocityFromWorldPoint(world.points[i])) *
                         sign;
    // An Enter gets its points before the contact is solved, so its impulses come from PostSolve
    // instead.
    if (e.kind == Kind::Stay) {
      e.normalImpulse[k] = m->points[i].normalImpulse;
      e.tangentImpulse[k] = m->points[i].tangentImpulse;
    }
  }
  e.count += n;
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  if (Pair* pair = FindPair(a, b)) {
    // Counts fixture contacts, not points. Colliders made of several shapes can meet in several
    // places, and the pair ends when the last of these lets go.
    ++pair->touching;
    // A second contact of a pair that has just begun adds its points to the Enter.
    if (Event* enter = Waiting(Kind::Enter, a, b)) AddPoints(*enter, contact);
    return;
  }
  // Recorded before looking for a waiting Exit, because the pair is touching again whether or not
  // an Enter follows.
  pairs_.push_back({a, b, 1, kNoStay});
  // Let go and touching again within the step (one segment handing over to the next):
  // it never let go.
  if (Event* exit = Waiting(Kind::Exit, a, b)) {
    exit->cancelled = true;
    return;
  }
  AddPoints(Queue(Kind::Enter, pairs_.back(), contact), contact);
  ++stepEnters_;
}

void ContactDispatcher::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  // Spares a scan of the queue for each solved contact when no Enter was queued.
  if (stepEnters_ == 0) return;
  // A contact can be solved twice in a step (again in its time-of-impact sub-step);
  // the Enter reports all the impulse the step applied.
  for (size_t i = cursor_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.kind != Kind::Enter || e.cancelled) continue;
    for (int p = 0; p < e.partCount; ++p) {
      const Part& part = e.parts[p];
      if (part.contact != contact) continue;
      // The run may have been cut short for lack of room, and the solver may report fewer points
      // than were stored, so the smaller count applies.
      const int n = std::min(part.count, static_cast<int>(impulse->count));
      for (int k = 0; k < n; ++k) {
        // The run's start shifts the index: for a run starting at 2, the contact's point 1 adds to
        // slot 3.
        e.normalImpulse[part.first + k] += impulse->normalImpulses[k];
        e.tangentImpulse[part.first + k] += impulse->tangentImpulses[k];
      }
      return;
    }
  }
}

void ContactDispatcher::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  // Its points stay where they are; a new contact may reuse its address.
  for (size_t i = cursor_; i < events_.size(); ++i)
    for (int p = 0; p < events_[i].partCount; ++p)
      if (events_[i].parts[p].contact == contact) events_[i].parts[p].contact = nullptr;
  Pair* pair = FindPair(a, b);
  if (!pair || --pair->touching > 0) return;
  // Copied first, because the last pair is moved into this slot. The order of pairs_ is not kept.
  const Pair gone = *pair;
  *pair = pairs_.back();
  pairs_.pop_back();
  bool unseen = false;
  // The event being delivered right now counts as gone out.
  for (size_t i = delivering_ ? cursor_ + 1 : cursor_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.cancelled || !SamePair(e.a, e.b, gone.a, gone.b)) continue;
    if (e.kind == Kind::Enter) unseen = true;
    e.cancelled = true;
  }
  // If the Enter had not gone out, handlers hear neither it nor an Exit. If just a Stay was
  // waiting, the Stay is dropped and the Exit is still sent.
  if (!unseen) Queue(Kind::Exit, gone, contact);
}

void ContactDispatcher::CollectStays(b2World& world) {
  // During the walk below, stay is kNoStay for a pair not met yet, kSkipStay for one ruled out, or
  // else the index of its event.
  for (Pair& p : pairs_) p.stay = kNoStay;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    // One awake body is enough for a Stay; a pair at rest with both asleep gets none.
    if (!c->GetFixtureA()->GetBody()->IsAwake() && !c->GetFixtureB()->GetBody()->IsAwake()) continue;
    Pair* pair = FindPair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()));
    if (!pair || pair->stay == kSkipStay) continue;
    if (pair->stay == kNoStay) {
      // Stays are many and mostly unheard: none is made where no one listens.
      const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
      const std::uint32_t stay = trigger ? Callbacks::kTriggerStay : Callbacks::kCollisionStay;
      if (!Heard(*pair->a, stay) && !Heard(*pair->b, stay)) {
        // Remembering the refusal saves the pair's other contacts from repeating the check.
        pair->stay = kSkipStay;
        continue;
      }
      // A pair that began this step has its Enter instead.
      if (stepEnters_ > 0 && Waiting(Kind::Enter, pair->a, pair->b)) {
        pair->stay = kSkipStay;
        continue;
      }
      // Taken before Queue appends, so it is the new event's index: with 3 events queued it is 3.
      // Further contacts of the pair add their points there.
      pair->stay = static_cast<int>(events_.size());
      Queue(Kind::Stay, *pair, c);
    }
    AddPoints(events_[static_cast<size_t>(pair->stay)], c);
  }
}

void ContactDispatcher::Flush() {
  // A Flush from inside a handler does nothing, since the running loop reaches the new events
  // itself. While hold_ is above zero the queue is kept for a later call.
  if (delivering_ || hold_ > 0 || events_.empty()) return;
  {
    DeliveryScope scope(delivering_);
    // Callbacks may queue more (a collider disabled in a handler); those go out in turn.
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
      // Checked as each event's turn comes, because an earlier handler may have cancelled it.
      if (events_[cursor_].cancelled) continue;
      // A copy, so that handlers adding or cancelling events do not alter the one being delivered.
      const Event e = events_[cursor_];
      Deliver(e);
    }
  }
  ResetQueue();
}

void ContactDispatcher::ResetQueue() {
  events_.clear();
  cursor_ = 0;
  stepEnters_ = 0;
}

// Forgets the pairs as well as the queue, so no Exit is sent for those still touching.
void ContactDispatcher::Clear() {
  ResetQueue();
  pairs_.clear();
}

void ContactDispatcher::Deliver(const Event& e) {
  // Side a hears first. Its handlers may disable a collider, so each delivery checks registered_
  // again.
  if (e.trigger) {
    DeliverTrigger(e, true);
    DeliverTrigger(e, false);
  } else {
    DeliverCollision(e, true);
    DeliverCollision(e, false);
  }
}

// Must look at the same objects as ForEachReceiver; an object missed here would lose its Stay and
// collision callbacks.
bool ContactDispatcher::Heard(const Collider2D& own, std::uint32_t callback) {
  const GameObject* go = own.gameObject();
  if (go->listens() & callback) return true;
  const GameObject* bodyObject = own.rb_ ? own.rb_->gameObject() : nullptr;
  return bodyObject && bodyObject != go && bodyObject->IsAlive() && (bodyObject->listens() & callback);
}

template <class F>
void ContactDispatcher::ForEachBehaviour(GameObject* go, std::uint32_t callback, F&& call) {
  if (!(go->listens() & callback)) return;
  Runtime& rt = Runtime::Get();
  const auto& components = go->components();
  // Components added by a handler join from the next event.
  const size_t n = components.size();
  // The size is read again on each round because a handler may also remove components.
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!(c->callbacks() & callback)) continue;
    // The cast relies on components that report these callbacks being Behaviours.
    auto* b = static_cast<Behaviour*>(c);
    // Asked just before the call, since an earlier handler may have switched this behaviour off.
    if (b->isActiveAndEnabled()) rt.Guard([&] { call(*b); });
  }
}

template <class F>
void ContactDispatcher::ForEachReceiver(Collider2D& own, std::uint32_t callback, F&& call) {
  GameObject* go = own.gameObject();
  GameObject* bodyObject = own.rb_ ? own.rb_->gameObject() : nullptr;
  ForEachBehaviour(go, callback, call);
  // The comparison keeps a collider on the body's own object from being told twice. IsAlive is
  // asked after the first round, whose handlers may have destroyed the body's object.
  if (bodyObject && bodyObject != go && bodyObject->IsAlive()) ForEachBehaviour(bodyObject, callback, call);
}

void ContactDispatcher::DeliverCollision(const Event& e, bool sideA) {
  Collider2D& own = sideA ? *e.a : *e.b;
  Collider2D& other = sideA ? *e.b : *e.a;
  // A collider that was disabled hears nothing more; its partner still hears the Exit.
  if (!own.registered_ || (e.kind != Kind::Exit && !other.registered_)) return;
  // Indexed by Kind, so the entries must stay in the order of its values.
  constexpr std::uint32_t kCallback[] = {Callbacks::kCollisionEnter, Callbacks::kCollisionStay, Callbacks::kCollisionExit};
  // Leaves before the record is filled in when neither receiving object listens.
  if (!Heard(own, kCallback[static_cast<int>(e.kind)])) return;
  // Stored vectors are seen from a, as b minus a, so side b needs them reversed.
  const float sign = sideA ? 1.0f : -1.0f;
  Collision2D col;
  col.collider = &other;
  col.otherCollider = &own;
  col.rigidbody = other.rb_;
  col.otherRigidbody = own.rb_;
  col.relativeVelocity = e.relativeVelocity * sign;
  col.contactCount = e.count;
  for (int i = 0; i < e.count; ++i) {
    ContactPoint2D& p = col.points[static_cast<size_t>(i)];
    p.point = e.points[i];
    // The stored normal runs from a to b. For (0, 1), a receives (0, -1) and b receives (0, 1),
    // each pointing from the other party to the receiver.
    p.normal = e.normals[i] * -sign;  // towards the receiver
    p.relativeVelocity = e.pointVelocity[i] * sign;
    p.normalImpulse = e.normalImpulse[i];
    p.tangentImpulse = e.tangentImpulse[i];
    p.separation = e.separation[i];
    p.collider = col.collider;
    p.otherCollider = col.otherCollider;
  }
  switch (e.kind) {
    case Kind::Enter: ForEachReceiver(own, Callbacks::kCollisionEnter, [&](Behaviour& b) { b.OnCollisionEnter2D(col); }); break;
    case Kind::Stay: ForEachReceiver(own, Callbacks::kCollisionStay, [&](Behaviour& b) { b.OnCollisionStay2D(col); }); break;
    case Kind::Exit: ForEachReceiver(own, Callbacks::kCollisionExit, [&](Behaviour& b) { b.OnCollisionExit2D(col); }); break;
  }
}

void ContactDispatcher::DeliverTrigger(const Event& e, bool sideA) {
  Collider2D& own = sideA ? *e.a : *e.b;
  Collider2D& other = sideA ? *e.b : *e.a;
  // An Exit goes out even when the other collider has been disabled, so the receiver can undo what
  // its Enter began.
  if (!own.registered_ || (e.kind != Kind::Exit && !other.registered_)) return;
  switch (e.kind) {
    case Kind::Enter: ForEachReceiver(own, Callbacks::kTriggerEnter, [&](Behaviour& b) { b.OnTriggerEnter2D(other); }); break;
    case Kind::Stay: ForEachReceiver(own, Callbacks::kTriggerStay, [&](Behaviour& b) { b.OnTriggerStay2D(other); }); break;
    case Kind::Exit: ForEachReceiver(own, Callbacks::kTriggerExit, [&](Behaviour& b) { b.OnTriggerExit2D(other); }); break;
  }
}

}  // namespace Engine
