#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"

class b2Contact;
class b2World;

namespace Engine {

class Collider2D;
class GameObject;

// Engine internal: records Box2D's contact events as they happen and delivers them to
// the behaviours afterwards, never from inside Box2D. Delivery goes to the active
// behaviours of each collider's object and of its body's object (when that differs).
//
// Game code hears of collider pairs, not Box2D contacts: a chain ground makes one
// contact per segment, and a wheel rolling over a vertex must not leave the ground.
// A pair enters when its first contact touches and exits when its last one ends; its
// Stay carries the points of all its touching contacts.
//
// A pair that lets go before its Enter went out is dropped whole; one that touches again
// before its Exit went out never let go; one that lets go while its Stay waits loses the
// Stay. Events only hold raw collider pointers, so they never outlive the engine call
// that queued them: colliders are freed at the end of a frame, never in between.
class ContactDispatcher final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // After a step: a Stay for every touching pair, not begun this step, with a body awake.
  void CollectStays(b2World& world);
  // Delivers what is queued, unless held or already delivering.
  void Flush();
  void Hold() { ++hold_; }
  void Release() { --hold_; }
  // Forgets the queue and the touching pairs.
  void Clear();
  bool pending() const { return !events_.empty(); }

 private:
  // As many points as a Collision2D can carry.
  static constexpr int kMaxPoints = static_cast<int>(std::tuple_size_v<decltype(Collision2D::points)>);

  enum class Kind : uint8_t { Enter, Stay, Exit };
  // Where one Box2D contact's points sit in an event, for its PostSolve impulses.
  struct Part {
    b2Contact* contact;  // null once the contact ended
    int first;
    int count;
  };
  struct Event {
    Kind kind;
    bool trigger;
    bool cancelled = false;
    Collider2D* a;
    Collider2D* b;
    int count = 0;
    int partCount = 0;
    Part parts[kMaxPoints];
    Vector2 points[kMaxPoints];
    Vector2 normals[kMaxPoints];  // from a to b
    float separation[kMaxPoints] = {};
    float normalImpulse[kMaxPoints] = {};
    float tangentImpulse[kMaxPoints] = {};
    Vector2 pointVelocity[kMaxPoints];  // b's velocity minus a's, at each point
    Vector2 relativeVelocity;           // b's linear velocity minus a's
  };
  // Two colliders with touching contacts between them.
  struct Pair {
    Collider2D* a;  // as its first contact had them
    Collider2D* b;
    int touching;
    int stay;  // while collecting: its Stay's index, kNoStay, or kSkipStay
  };
  static constexpr int kNoStay = -1;
  static constexpr int kSkipStay = -2;

  Pair* FindPair(const Collider2D* a, const Collider2D* b);
  // The waiting (not yet delivered, not cancelled) event of that kind for the pair.
  Event* Waiting(Kind kind, const Collider2D* a, const Collider2D* b);
  Event& Queue(Kind kind, const Pair& pair, b2Contact* contact);
  void AddPoints(Event& e, b2Contact* contact);
  void ResetQueue();
  void Deliver(const Event& e);
  void DeliverCollision(const Event& e, bool sideA);
  void DeliverTrigger(const Event& e, bool sideA);
  template <class F>
  void ForEachReceiver(Collider2D& own, std::uint32_t callback, F&& call);
  template <class F>
  void ForEachBehaviour(GameObject* go, std::uint32_t callback, F&& call);
  // Whether a behaviour of the collider's object or its body's object overrides `callback`.
  static bool Heard(const Collider2D& own, std::uint32_t callback);

  std::vector<Event> events_;
  std::vector<Pair> pairs_;
  size_t cursor_ = 0;      // events before it have gone out
  int stepEnters_ = 0;     // Enter events waiting for PostSolve impulses
  bool delivering_ = false;
  int hold_ = 0;
};

}  // namespace Engine
