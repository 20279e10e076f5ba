#include "engine/physics/ContactDispatcher.h"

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
}  // namespace

void ContactDispatcher::Record(Kind kind, b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  Event& e = events_.emplace_back();
  e.kind = kind;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.contact = kind == Kind::Exit ? nullptr : contact;
  e.a = a;
  e.b = b;
  const b2Body* ba = fa->GetBody();
  const b2Body* bb = fb->GetBody();
  e.relativeVelocity = ToVec(bb->GetLinearVelocity() - ba->GetLinearVelocity());
  if (e.trigger || kind == Kind::Exit) return;
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  const b2Manifold* m = contact->GetManifold();
  e.count = m->pointCount;
  e.normal = ToVec(world.normal);
  for (int i = 0; i < e.count; ++i) {
    e.points[i] = ToVec(world.points[i]);
    e.separation[i] = world.separations[i];
    e.pointVelocity[i] = ToVec(bb->GetLinearVelocityFromWorldPoint(world.points[i]) -
                               ba->GetLinearVelocityFromWorldPoint(world.points[i]));
    if (kind == Kind::Stay) {
      e.normalImpulse[i] = m->points[i].normalImpulse;
      e.tangentImpulse[i] = m->points[i].tangentImpulse;
    }
  }
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
  Record(Kind::Enter, contact);
  ++stepEnters_;
}

void ContactDispatcher::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (stepEnters_ == 0) return;
  // A contact can be solved twice in a step (again in its time-of-impact sub-step);
  // the Enter reports all the impulse the step applied.
  for (size_t i = cursor_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.contact != contact || e.kind != Kind::Enter || e.cancelled) continue;
    const int n = std::min(e.count, static_cast<int>(impulse->count));
    for (int p = 0; p < n; ++p) {
      e.normalImpulse[p] += impulse->normalImpulses[p];
      e.tangentImpulse[p] += impulse->tangentImpulses[p];
    }
    return;
  }
}

void ContactDispatcher::EndContact(b2Contact* contact) {
  bool unseen = false;
  // The event being delivered right now counts as gone out.
  if (delivering_ && cursor_ < events_.size() && events_[cursor_].contact == contact)
    events_[cursor_].contact = nullptr;
  for (size_t i = delivering_ ? cursor_ + 1 : cursor_; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.contact != contact) continue;
    if (e.kind == Kind::Enter && !e.cancelled) unseen = true;
    e.cancelled = true;
    e.contact = nullptr;
  }
  if (!unseen) Record(Kind::Exit, contact);
}

void ContactDispatcher::CollectStays(b2World& world) {
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    if (!c->GetFixtureA()->GetBody()->IsAwake() && !c->GetFixtureB()->GetBody()->IsAwake()) continue;
    bool begun = false;
    if (stepEnters_ > 0)
      for (size_t i = cursor_; i < events_.size() && !begun; ++i)
        begun = events_[i].contact == c && events_[i].kind == Kind::Enter;
    if (!begun) Record(Kind::Stay, c);
  }
}

void ContactDispatcher::Flush() {
  if (delivering_ || hold_ > 0 || events_.empty()) return;
  {
    DeliveryScope scope(delivering_);
    // Callbacks may queue more (a collider disabled in a handler); those go out in turn.
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
      if (events_[cursor_].cancelled) continue;
      const Event e = events_[cursor_];
      Deliver(e);
    }
  }
  Clear();
}

void ContactDispatcher::Clear() {
  events_.clear();
  cursor_ = 0;
  stepEnters_ = 0;
}

void ContactDispatcher::Deliver(const Event& e) {
  if (e.trigger) {
    DeliverTrigger(e, true);
    DeliverTrigger(e, false);
  } else {
    DeliverCollision(e, true);
    DeliverCollision(e, false);
  }
}

template <class F>
void ContactDispatcher::ForEachBehaviour(GameObject* go, F&& call) {
  Runtime& rt = Runtime::Get();
  const auto& components = go->components();
  // Components added by a handler join from the next event.
  const size_t n = components.size();
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    if (components[i].get() == go->transform()) continue;  // never a behaviour
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    if (b && b->isActiveAndEnabled()) rt.Guard([&] { call(*b); });
  }
}

template <class F>
void ContactDispatcher::ForEachReceiver(Collider2D& own, F&& call) {
  GameObject* go = own.gameObject();
  GameObject* bodyObject = own.rb_ ? own.rb_->gameObject() : nullptr;
  ForEachBehaviour(go, call);
  if (bodyObject && bodyObject != go && bodyObject->IsAlive()) ForEachBehaviour(bodyObject, call);
}

void ContactDispatcher::DeliverCollision(const Event& e, bool sideA) {
  Collider2D& own = sideA ? *e.a : *e.b;
  Collider2D& other = sideA ? *e.b : *e.a;
  // A collider that was disabled hears nothing more; its partner still hears the Exit.
  if (!own.registered_ || (e.kind != Kind::Exit && !other.registered_)) return;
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
    p.normal = e.normal * -sign;  // towards the receiver
    p.relativeVelocity = e.pointVelocity[i] * sign;
    p.normalImpulse = e.normalImpulse[i];
    p.tangentImpulse = e.tangentImpulse[i];
    p.separation = e.separation[i];
    p.collider = col.collider;
    p.otherCollider = col.otherCollider;
  }
  switch (e.kind) {
    case Kind::Enter: ForEachReceiver(own, [&](Behaviour& b) { b.OnCollisionEnter2D(col); }); break;
    case Kind::Stay: ForEachReceiver(own, [&](Behaviour& b) { b.OnCollisionStay2D(col); }); break;
    case Kind::Exit: ForEachReceiver(own, [&](Behaviour& b) { b.OnCollisionExit2D(col); }); break;
  }
}

void ContactDispatcher::DeliverTrigger(const Event& e, bool sideA) {
  Collider2D& own = sideA ? *e.a : *e.b;
  Collider2D& other = sideA ? *e.b : *e.a;
  if (!own.registered_ || (e.kind != Kind::Exit && !other.registered_)) return;
  switch (e.kind) {
    case Kind::Enter: ForEachReceiver(own, [&](Behaviour& b) { b.OnTriggerEnter2D(other); }); break;
    case Kind::Stay: ForEachReceiver(own, [&](Behaviour& b) { b.OnTriggerStay2D(other); }); break;
    case Kind::Exit: ForEachReceiver(own, [&](Behaviour& b) { b.OnTriggerExit2D(other); }); break;
  }
}

}  // namespace Engine
