#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/Vector2.h"

class b2Contact;
class b2World;

namespace Engine {

class Collider2D;
class GameObject;
struct Collision2D;

// Engine internal: records Box2D's contact events as they happen and delivers them to
// the behaviours afterwards, never from inside Box2D. Delivery goes to the active
// behaviours of each collider's object and of its body's object (when that differs).
//
// A contact that ends before its Enter went out is dropped whole; a contact that ends
// while its Stay waits loses the Stay. Events only hold raw collider pointers, so they
// never outlive the engine call that queued them: colliders are freed at the end of a
// frame, never in between.
class ContactDispatcher final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // After a step: a Stay for every touching contact, not begun this step, with a body awake.
  void CollectStays(b2World& world);
  // Delivers what is queued, unless held or already delivering.
  void Flush();
  void Hold() { ++hold_; }
  void Release() { --hold_; }
  void Clear();
  bool pending() const { return !events_.empty(); }

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool trigger;
    bool cancelled = false;
    b2Contact* contact;  // Enter and Stay, until the contact ends
    Collider2D* a;
    Collider2D* b;
    int count = 0;
    Vector2 normal;  // from a to b
    Vector2 points[2];
    float separation[2] = {0, 0};
    float normalImpulse[2] = {0, 0};
    float tangentImpulse[2] = {0, 0};
    Vector2 pointVelocity[2];  // b's velocity minus a's, at each point
    Vector2 relativeVelocity;  // b's linear velocity minus a's
  };

  void Record(Kind kind, b2Contact* contact);
  void Deliver(const Event& e);
  void DeliverCollision(const Event& e, bool sideA);
  void DeliverTrigger(const Event& e, bool sideA);
  template <class F>
  void ForEachReceiver(Collider2D& own, F&& call);
  template <class F>
  void ForEachBehaviour(GameObject* go, F&& call);

  std::vector<Event> events_;
  size_t cursor_ = 0;      // events before it have gone out
  int stepEnters_ = 0;     // Enter events waiting for PostSolve impulses
  bool delivering_ = false;
  int hold_ = 0;
};

}  // namespace Engine
